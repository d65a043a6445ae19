// Start-up and game setup: from the title screen to the first minute.
#pragma once

#include "kv2/game.h"

namespace kv {

// Runs start-up on a fresh Game: KV.CFG, title, scenario name and picker, loading with land,
// restore or the visibility, players and sides questions, the screen mode switch and the
// per-game values. On return the turn cycle starts.
void startUp(Game& g);

}  // namespace kv
