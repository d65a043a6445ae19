// Land, soundings and grounding: ships that run into shoals, and the panel's sounding warning.
#pragma once

#include "kv2/game.h"

namespace kv {

enum class Sounding { None, Yellow, Red };

// The grounding test of the movement phase for ship i.
void groundingTest(Game& g, int i);
// The sounding level of ship i, for the status panel.
Sounding soundingLevel(const Game& g, int i);

}  // namespace kv
