// The terminal frontend (ncursesw): presents the virtual display in a terminal and decodes
// its keys (and, for the editor, mouse clicks).
#pragma once

#include <functional>

#include "platform/console.h"

namespace platform {

// Runs `program` on a console presented in the terminal. Refuses with a one-line message on
// standard error and status 1 when standard input is not a terminal. The terminal is restored
// on every exit: normal return, InputClosed, an exception, SIGINT, SIGTERM, SIGHUP and fatal
// signals. Returns the process exit status.
int runInTerminal(const std::function<void(Console&)>& program);

}  // namespace platform
