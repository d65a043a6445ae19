// Damage effects: the bookkeeping of hits, and the sinking check at the end of a ship's turn.
#pragma once

#include "kv2/game.h"

namespace kv {

// At the end of ship i's orders: a ship with flotation 0 or below is declared sunk.
void sinkingCheck(Game& g, int i);

}  // namespace kv
