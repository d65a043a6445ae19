// Formation following: a ship keeps station astern of its leader.
#include "kv2/handling/formation.h"

namespace kv {

FormationResult formationStep(Game& g, int i, float turnRate) {
    (void)g, (void)i, (void)turnRate;
    return FormationResult::Steer;
}

}  // namespace kv
