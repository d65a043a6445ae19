// The terminal frontend (ncursesw). Placeholder until the frontend lands.
#include "platform/terminal/terminal.h"

#include <unistd.h>

#include <cstdio>

namespace platform {

int runInTerminal(const std::function<void(Console&)>& program) {
    (void)program;
    if (!::isatty(0)) {
        std::fprintf(stderr, "kv2: standard input is not a terminal\n");
        return 1;
    }
    return 0;
}

}  // namespace platform
