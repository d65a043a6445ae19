// Movement and turning: once a minute every ship's speed, course and position follow its orders.
#pragma once

#include "kv2/game.h"

namespace kv {

// Moves all ships in repeated passes until every ship has moved, followers after leaders.
void movementPhase(Game& g);
// Half a minute of travel on the present course and speed.
void halfStep(Ship& s);

}  // namespace kv
