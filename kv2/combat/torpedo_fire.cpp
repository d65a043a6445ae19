// Torpedo fire control: the launch dialog and the reloading of tubes.
#include "kv2/combat/torpedo_fire.h"

namespace kv {

void torpedoDialog(Game& g, int i) { (void)g, (void)i; }

void reloadTorpedoes(Game& g, int i) { (void)g, (void)i; }

}  // namespace kv
