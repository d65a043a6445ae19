// The keys of a terminal as the PC delivers them: one character, or a zero and a scan code.
#pragma once

#include <string>

namespace platform {

// The key text of an ncurses function key code (KEY_UP, KEY_F(1), ...): an extended key for the
// cursor keys, Home, End, the page keys, Ins, Del, F1..F10 and Shift-Tab; "\r" for the keypad's
// Enter and "\b" for Backspace; empty for keys the PC keyboard does not have.
std::string functionKeyText(int code);

// The key text of a typed character: Enter (carriage return or line feed) is "\r", Backspace
// (either code) is "\b", other ASCII characters are themselves, and characters above ASCII
// become their code page 437 byte; empty when the PC has no such character.
std::string characterKeyText(char32_t ch);

// Escape sequences that terminals send for the cursor, editing and function keys in one mode
// or the other (xterm's normal and application modes, the Linux console, rxvt), each with its
// ncurses key code, so that a key works whichever form the terminal sends.
struct KeySequence {
    const char* sequence;
    int code;
};
const KeySequence* extraKeySequences(int& count);

}  // namespace platform
