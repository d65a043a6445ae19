// Gun target selection and fire, standing assignments, and the target and friendly lists.
#pragma once

#include "kv2/game.h"

namespace kv {

// The target dialog for gun group `group` of ship i; in assignment mode it assigns.
void chooseGunTarget(Game& g, int i, int group, bool assignMode);
// Fires every group of ship i that has an assigned target.
void fireAssignedGroups(Game& g, int i);
// The "T" (targets, kind 'T') and "B" (friendly ships, kind 'B') lists. Returns the key that
// ended the list early (to be taken as the next command), or an empty text.
std::string listShips(Game& g, int i, char kind);

}  // namespace kv
