// The game program from start to end. Filled in with start-up and the turn cycle.
#include "kv2/program.h"

#include "kv2/game.h"

namespace kv {

void runKv2(platform::Console& con, platform::RandomSource& rng) {
    Game g(con, rng);
    (void)g;
}

}  // namespace kv
