// Keys read without echo, and pauses that a key press ends early.
#include "platform/keyboard.h"

#include <cctype>

namespace platform {

std::string extendedKey(char scanCode) { return std::string(1, '\0') + scanCode; }

bool isExtended(std::string_view key) { return key.size() == 2 && key[0] == '\0'; }

char altScanCode(char letter) {
    // Scan codes of the letter keys on the PC keyboard, A to Z.
    static const char codes[26] = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                                   49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};
    int c = std::toupper(static_cast<unsigned char>(letter));
    if (c < 'A' || c > 'Z') return 0;
    return codes[c - 'A'];
}

InputEvent readEvent(Console& con) {
    for (;;) {
        InputEvent e = con.frontend.waitEvent(con.screen, -1);
        if (e.kind != InputEvent::Kind::None) return e;
    }
}

std::string readKey(Console& con) {
    for (;;) {
        InputEvent e = readEvent(con);
        if (e.kind == InputEvent::Kind::Key && !e.key.empty()) return e.key;
    }
}

std::string pollKey(Console& con) {
    InputEvent e = con.frontend.waitEvent(con.screen, 0);
    if (e.kind == InputEvent::Kind::Key) return e.key;
    return {};
}

void pauseSeconds(Console& con, float seconds) {
    int ms = static_cast<int>(seconds * 1000.0f);
    con.frontend.waitEvent(con.screen, ms < 0 ? 0 : ms);
}

void present(Console& con) { con.frontend.present(con.screen); }

}  // namespace platform
