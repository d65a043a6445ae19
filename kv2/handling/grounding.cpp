// Land, soundings and grounding.
#include "kv2/handling/grounding.h"

namespace kv {

void groundingTest(Game& g, int i) { (void)g, (void)i; }

Sounding soundingLevel(const Game& g, int i) {
    (void)g, (void)i;
    return Sounding::None;
}

}  // namespace kv
