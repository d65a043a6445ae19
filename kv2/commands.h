// The command loop of a human ship: the prompt, key translation, the command table, the two
// help pages and the information screen rule.
#pragma once

#include <string>

#include "kv2/game.h"

namespace kv {

// How the command loop of a ship ended.
enum class CommandExit {
    OrdersDone,        // "0": the assigned groups fired and the ship's orders are over
    SwitchedSides,     // "X": the sides changed and the computer gave this ship's orders
    LeaveToReport,     // the game ends with the final damage report (an empty save name)
    LeaveToPlayAgain,  // the game ends at the play-again question (a save not continued)
};

// Runs the command loop for the current ship, entered at the prompt after the status display.
CommandExit commandLoop(Game& g);

// A key as the command table compares it: a single character upper-cased; extended keys as
// they are.
std::string upperKey(const std::string& key);

}  // namespace kv
