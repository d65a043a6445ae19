// Terminal key codes and characters turned into the PC's key texts.
#define NCURSES_WIDECHAR 1
#include "platform/terminal/keys.h"

#include <curses.h>

#include "platform/keyboard.h"
#include "platform/cp437.h"

namespace platform {

namespace {

// Scan code of Shift-Tab on the PC.
constexpr char kShiftTab = 15;

const KeySequence kExtraKeys[] = {
    {"\033[A", KEY_UP},     {"\033[B", KEY_DOWN},   {"\033[C", KEY_RIGHT},  {"\033[D", KEY_LEFT},
    {"\033OA", KEY_UP},     {"\033OB", KEY_DOWN},   {"\033OC", KEY_RIGHT},  {"\033OD", KEY_LEFT},
    {"\033[H", KEY_HOME},   {"\033[F", KEY_END},    {"\033OH", KEY_HOME},   {"\033OF", KEY_END},
    {"\033[1~", KEY_HOME},  {"\033[4~", KEY_END},   {"\033[7~", KEY_HOME},  {"\033[8~", KEY_END},
    {"\033[2~", KEY_IC},    {"\033[3~", KEY_DC},    {"\033[5~", KEY_PPAGE}, {"\033[6~", KEY_NPAGE},
    {"\033OP", KEY_F(1)},   {"\033OQ", KEY_F(2)},   {"\033OR", KEY_F(3)},   {"\033OS", KEY_F(4)},
    {"\033[11~", KEY_F(1)}, {"\033[12~", KEY_F(2)}, {"\033[13~", KEY_F(3)}, {"\033[14~", KEY_F(4)},
    {"\033[15~", KEY_F(5)}, {"\033[17~", KEY_F(6)}, {"\033[18~", KEY_F(7)}, {"\033[19~", KEY_F(8)},
    {"\033[20~", KEY_F(9)}, {"\033[21~", KEY_F(10)},
    {"\033[[A", KEY_F(1)},  {"\033[[B", KEY_F(2)},  {"\033[[C", KEY_F(3)},  {"\033[[D", KEY_F(4)},
    {"\033[[E", KEY_F(5)},  {"\033[Z", KEY_BTAB},   {"\033OM", KEY_ENTER},
};

}  // namespace

std::string functionKeyText(int code) {
    switch (code) {
        case KEY_UP: return extendedKey(scan::Up);
        case KEY_DOWN: return extendedKey(scan::Down);
        case KEY_LEFT: return extendedKey(scan::Left);
        case KEY_RIGHT: return extendedKey(scan::Right);
        case KEY_HOME: case KEY_A1: return extendedKey(scan::Home);
        case KEY_END: case KEY_C1: case KEY_LL: return extendedKey(scan::End);
        case KEY_PPAGE: case KEY_A3: return extendedKey(scan::PageUp);
        case KEY_NPAGE: case KEY_C3: return extendedKey(scan::PageDown);
        case KEY_IC: return extendedKey(scan::Ins);
        case KEY_DC: return extendedKey(scan::Del);
        case KEY_BTAB: return extendedKey(kShiftTab);
        case KEY_ENTER: return "\r";
        case KEY_BACKSPACE: return "\b";
        default: break;
    }
    if (code >= KEY_F(1) && code <= KEY_F(10))
        return extendedKey(static_cast<char>(scan::F1 + (code - KEY_F(1))));
    return {};
}

std::string characterKeyText(char32_t ch) {
    if (ch == U'\r' || ch == U'\n') return "\r";
    if (ch == 0x7F || ch == U'\b') return "\b";
    if (ch == 0) return {};
    int b = unicodeToCp437(ch);
    if (b < 0) return {};
    return std::string(1, static_cast<char>(b));
}

const KeySequence* extraKeySequences(int& count) {
    count = static_cast<int>(sizeof kExtraKeys / sizeof kExtraKeys[0]);
    return kExtraKeys;
}

}  // namespace platform
