// The game program from start to end: start-up, the turn cycle, the end of the game, and
// playing again from the title with all state cleared.
#pragma once

#include "platform/console.h"
#include "platform/random.h"

namespace kv {

void runKv2(platform::Console& con, platform::RandomSource& rng);

}  // namespace kv
