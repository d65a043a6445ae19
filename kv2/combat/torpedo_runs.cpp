// Torpedo runs and hits.
#include "kv2/combat/torpedo_runs.h"

namespace kv {

void runTorpedoes(Game& g) {
    // Until salvos run, a row still holding torpedoes keeps the game going.
    for (int k = 1; k <= kMaxTorpedoRuns; ++k)
        if (g.torpedoes[static_cast<size_t>(k)].countDiameter > 1) g.state.torpedoesRunning = -1;
}

}  // namespace kv
