// Keys read without echo, and pauses that a key press ends early.
//
// A key is a text of one character, or of two for an extended key: a zero character followed
// by the scan code (Up 72, Down 80, Left 75, Right 77, Home 71, End 79, Page Up 73,
// Page Down 81, Ins 82, Del 83, F1..F10 59..68, Alt+letter the letter's scan code).
#pragma once

#include <string>
#include <string_view>

#include "platform/console.h"

namespace platform {

namespace scan {
constexpr char Up = 72, Down = 80, Left = 75, Right = 77, Home = 71, End = 79;
constexpr char PageUp = 73, PageDown = 81, Ins = 82, Del = 83, F1 = 59, F10 = 68;
constexpr char AltS = 31;
}  // namespace scan

// An extended key as its two-character text.
std::string extendedKey(char scanCode);
// Is this key an extended key (two characters, the first zero)?
bool isExtended(std::string_view key);
// The scan code of Alt together with a letter (A..Z, either case); 0 for anything else.
char altScanCode(char letter);

// Waits for a key (mouse events are skipped) and returns it. Nothing is echoed.
std::string readKey(Console& con);
// Waits for a key or a mouse event.
InputEvent readEvent(Console& con);
// Returns a key if one is waiting, else an empty text; never waits.
std::string pollKey(Console& con);

// Waits `seconds` or until a key is pressed. The key that ends the pause is used up: it is not
// delivered to the next read, so a player hurrying the game on never gives a command by it.
void pauseSeconds(Console& con, float seconds);

// Shows the display (used before long work, so the user sees what was printed).
void present(Console& con);

}  // namespace platform
