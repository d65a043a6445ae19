// Gun target selection and fire. The gunnery rules arrive with the combat work.
#include "kv2/combat/gunnery.h"

namespace kv {

void chooseGunTarget(Game& g, int i, int group, bool assignMode) { (void)g, (void)i, (void)group, (void)assignMode; }

void fireAssignedGroups(Game& g, int i) { (void)g, (void)i; }

std::string listShips(Game& g, int i, char kind) {
    (void)g, (void)i, (void)kind;
    return {};
}

}  // namespace kv
