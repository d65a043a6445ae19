// Damage effects: the sinking check at the end of a ship's turn.
#include "kv2/combat/damage.h"

#include "platform/basic_io.h"
#include "platform/keyboard.h"

namespace kv {

void sinkingCheck(Game& g, int i) {
    Ship& s = g.ships[i];
    // A ship flooded to nothing (or beyond) goes down at the end of its own turn.
    if (s.flotation > 0) return;
    platform::printLine(g.con, s.name + "  sinks");
    gameBeep(g);
    s.flotation = 0;
    s.leader = 0;
    platform::pauseSeconds(g.con, 2);
}

}  // namespace kv
