// Game options and surprise: the options panel, the change dialog of "O" and the surprise
// dialog of "I".
#pragma once

#include "kv2/game.h"

namespace kv {

// The options panel on the right of the screen. On the unasked first showing of a game it
// adds "Press 'O' to Change" and sets optionsShown.
void optionsPanel(Game& g, bool firstShowing);
// "O": the options panel, then the change dialog, then the full status redraw.
void optionsCommand(Game& g);
// The change dialog alone: one option changed by its number, then the full status redraw.
void changeOptionDialog(Game& g);
// "I": puts the computer's side under surprise for a random number of minutes.
void surpriseDialog(Game& g);

}  // namespace kv
