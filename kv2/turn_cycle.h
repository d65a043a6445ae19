// The turn cycle: one game minute after another until the game ends.
#pragma once

#include "kv2/game.h"

namespace kv {

enum class GameEnd {
    Report,     // to the final damage report, then the play-again question
    PlayAgain,  // straight to the play-again question (after a save that does not continue)
};

GameEnd runTurnCycle(Game& g);

}  // namespace kv
