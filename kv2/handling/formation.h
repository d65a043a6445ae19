// Formation following: a ship keeps station astern of its leader.
#pragma once

#include "kv2/game.h"

namespace kv {

enum class FormationResult { Steer, OnStation };

// The formation step for ship i with its turn rate of this minute.
FormationResult formationStep(Game& g, int i, float turnRate);

}  // namespace kv
