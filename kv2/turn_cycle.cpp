// The turn cycle. Placeholder until the turn cycle lands.
#include "kv2/turn_cycle.h"

namespace kv {

GameEnd runTurnCycle(Game& g) {
    (void)g;
    return GameEnd::Report;
}

}  // namespace kv
