// Save and restore: the scenario file of the game in progress and its ".sav" companion.
#pragma once

#include <string>

#include "kv2/game.h"

namespace kv {

// Restores the saved state from `scenarioName` + ".sav" after the scenario file was read.
// Returns false when the file cannot be read (the questions are then asked as for a new game).
bool restoreGame(Game& g, const std::string& scenarioName);

}  // namespace kv
