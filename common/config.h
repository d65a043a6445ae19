// "KV.CFG", the one setting kept between runs (the graphics adapter), and the monitor-type
// dialog that chooses it.
#pragma once

#include "platform/console.h"

namespace kv {

// 1 CGA, 2 EGA, 3 VGA, 4 Hercules; the game's map adds 6 for its full-screen CGA view.
enum GraphicsMode : int { Cga = 1, Ega = 2, Vga = 3, Hercules = 4, CgaFullMap = 6 };

enum class DialogVariant { Editor, Game };

// The monitor-type dialog. `mode` (the mode in memory) becomes 1 first when outside 1..4.
// A valid answer (1..4, fraction dropped) becomes the mode and is written to "KV.CFG";
// anything else changes nothing. Returns true when a valid answer was given.
bool monitorTypeDialog(platform::Console& con, float& mode, DialogVariant variant);

// Start-up reading of both programs: when "KV.CFG" does not exist the dialog runs (asked
// again until it gets a valid answer, since there is nothing to read otherwise); then the
// number in "KV.CFG" is read. A file that holds no number counts as mode 0.
float readGraphicsMode(platform::Console& con, DialogVariant variant);

// Writes "KV.CFG" holding `mode` as a number is printed: " 2 " and CR LF.
bool writeConfig(float mode);

}  // namespace kv
