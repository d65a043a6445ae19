// The computer opponent. Its decisions arrive with the computer-opponent work.
#include "kv2/handling/computer.h"

#include "platform/basic_io.h"

namespace kv {

void computerTurn(Game& g, int i) { (void)g, (void)i; }

void outgunnedTest(Game& g) { platform::printLine(g.con); }

}  // namespace kv
