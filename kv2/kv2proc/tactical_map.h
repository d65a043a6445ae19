// The tactical map: the plot of ships, torpedoes and land around the current ship.
#pragma once

#include "kv2/game.h"

namespace kv {

// Draws the map frame for the adapter and opens the map viewport (none for mode 6).
void drawMapFrame(Game& g);
// Draws the map around the current ship (the full-screen CGA view when graphicsMode is 6).
void drawMap(Game& g);
// Prints an empty line and "Enter command:", waits for a key and stores it in pendingKey.
void commandKeyWait(Game& g);

}  // namespace kv
