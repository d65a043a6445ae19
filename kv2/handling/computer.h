// The computer opponent: its turn for one ship, and the outgunned test of every minute.
#pragma once

#include "kv2/game.h"

namespace kv {

// The computer's orders for ship i.
void computerTurn(Game& g, int i);
// Once a minute in a game against the computer: may make the computer's side retreat.
// Ends by printing an empty line.
void outgunnedTest(Game& g);

}  // namespace kv
