// The tactical map: the plot of ships, torpedoes and land around the current ship.
#pragma once

#include "kv2/game.h"

namespace kv {

// Draws the map frame for the adapter and opens the map viewport (none for mode 6): pixels
// (1, 1) to (413, 173) on CGA, (413, 302) on EGA, (413, 413) on VGA, (464, 300) on Hercules,
// framed in colour 1.
void drawMapFrame(Game& g);
// Draws the map around the current ship (the full-screen CGA view when graphicsMode is 6, which
// takes its own "+" and "-" and returns, in the 640 x 200 mode with graphicsMode 1, on any
// other key; that key is used up and pendingKey left as it was). Clamps mapScale to 1..50 and
// clears torpedoPlotRequest.
void drawMap(Game& g);
// Prints an empty line and "Enter command:", waits for a key and stores it in pendingKey.
void commandKeyWait(Game& g);

}  // namespace kv
