// Torpedo fire control: the launch dialog and the reloading of tubes.
#pragma once

#include "kv2/game.h"

namespace kv {

// The launch dialog of the "*" command for ship i.
void torpedoDialog(Game& g, int i);
// One minute of reloading for ship i, called by movement after the ship has moved.
void reloadTorpedoes(Game& g, int i);

}  // namespace kv
