// Torpedo runs and hits: every minute after movement the running salvos advance.
#pragma once

#include "kv2/game.h"

namespace kv {

// The torpedo phase over rows 1..100; sets torpedoesRunning while one still runs.
void runTorpedoes(Game& g);

}  // namespace kv
