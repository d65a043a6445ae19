// The end of a game. Placeholder until the end of game lands.
#include "kv2/end_of_game.h"

namespace kv {

bool disengagementTest(Game& g) {
    (void)g;
    return false;
}

void finalDamageReport(Game& g) { (void)g; }

AfterGame playAgainQuestion(Game& g) {
    (void)g;
    return AfterGame::Quit;
}

}  // namespace kv
