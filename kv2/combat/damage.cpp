// Damage effects. Placeholder until the sinking check lands.
#include "kv2/combat/damage.h"

namespace kv {

void sinkingCheck(Game& g, int i) { (void)g, (void)i; }

}  // namespace kv
