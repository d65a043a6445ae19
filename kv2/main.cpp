// kv2, the game: runs the program in the terminal.
#include "kv2/program.h"
#include "platform/random.h"
#include "platform/terminal/terminal.h"

int main() {
    return platform::runInTerminal([](platform::Console& con) {
        platform::UniformRandom rng;
        kv::runKv2(con, rng);
    });
}
