// The tactical map. The drawing arrives with the graphics work.
#include "kv2/kv2proc/tactical_map.h"

#include "platform/basic_io.h"
#include "platform/keyboard.h"

namespace kv {

void drawMapFrame(Game& g) { (void)g; }

void drawMap(Game& g) { (void)g; }

void commandKeyWait(Game& g) {
    platform::printLine(g.con);
    platform::printLine(g.con, "Enter command:");
    g.state.pendingKey = platform::readKey(g.con);
}

}  // namespace kv
