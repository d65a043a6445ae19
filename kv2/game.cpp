// Small services every part of the game uses: colours by adapter, screen bands, the beep.
#include "kv2/game.h"

#include "platform/screen.h"
#include "platform/sound.h"

namespace kv {

void gameColour(Game& g, int colour) {
    if (colourAdapter(g)) platform::setColour(g.con.screen, static_cast<uint8_t>(colour));
}

int panelLastRow(const Game& g) { return g.state.graphicsMode == 3 ? 26 : 22; }
int messageTop(const Game& g) { return g.state.graphicsMode == 3 ? 27 : 23; }
int messageBottom(const Game& g) { return g.state.graphicsMode == 3 ? 30 : 25; }

void gameBeep(Game& g) {
    if (g.state.soundOff == 0) platform::beep(g.con);
}

}  // namespace kv
