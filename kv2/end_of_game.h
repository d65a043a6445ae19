// The end of a game: the disengagement test, the final damage report, the play-again question.
#pragma once

#include "kv2/game.h"

namespace kv {

enum class AfterGame { PlayAgain, Quit };

// After the torpedo phase of every minute. True when the players end the game (the final
// damage report follows).
bool disengagementTest(Game& g);
// The final damage report, page by page.
void finalDamageReport(Game& g);
// "Enter 'P' to play again" / "or 'R' to return to DOS: ".
AfterGame playAgainQuestion(Game& g);

}  // namespace kv
