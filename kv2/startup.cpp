// Start-up and game setup. Placeholder until start-up lands.
#include "kv2/startup.h"

namespace kv {

void startUp(Game& g) { (void)g; }

}  // namespace kv
