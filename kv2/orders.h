// Orders of the current ship: course, formation following, speed, and the choice of a gun
// group for the turret assignment.
#pragma once

#include <string>

#include "kv2/game.h"

namespace kv {

// "H": a new course, or (an answer starting with "F") the follow order.
void courseOrder(Game& g);
// The follow order: a leader of the ship's own side and a following distance.
void followOrder(Game& g);
// "E": a new speed, held within 0 and the ship's maximum speed.
void speedOrder(Game& g);
// "G": asks for the gun group to assign and returns the next key (blanks waited past).
std::string turretAssignmentKey(Game& g);

// Would ship `current` following ship `leader` close a circle of leaders? A walk along the
// chain longer than the ship count (a circle among other ships) counts as a circle too.
bool followingMakesCircle(const Game& g, int current, int leader);

}  // namespace kv
