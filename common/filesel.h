// FILESEL, the full-screen picker of the file names of one extension in the current directory.
#pragma once

#include <string>
#include <vector>

#include "platform/console.h"

namespace kv {

// Shows the names (without extension) of the files matching "*." + ext, eight to a row,
// and lets the user choose one with the cursor keys (or the letters and digits that share
// their codes). Returns the chosen name, or an empty text when there is no such file or the
// user pressed Escape. At most 100 names are listed: the first 100 in sorted order.
std::string fileSel(platform::Console& con, const std::string& ext);

// The picker's move rule: the selection after a key code, for n names and selection s.
int fileSelMove(int s, int n, int code);

// The key code the picker acts on: the scan code of an extended key, the value of a digit
// 1 to 9, otherwise the character code.
int fileSelKeyCode(const std::string& key);

}  // namespace kv
