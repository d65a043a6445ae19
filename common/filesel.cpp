// FILESEL: the full-screen picker of the file names of one extension, eight to a row.
#include "common/filesel.h"

#include <algorithm>
#include <cstdlib>

#include "platform/basic_io.h"
#include "platform/files.h"
#include "platform/keyboard.h"
#include "platform/screen.h"

namespace kv {

namespace {

constexpr int kMaxNames = 100;
constexpr int kPerRow = 8;
constexpr int kColumnWidth = 10;
// A name is shown in at most this many characters, so that a long one never runs into its
// neighbour or wraps past the end of the row.
constexpr size_t kShownWidth = kColumnWidth - 1;

int nameRow(int k) { return (k + kPerRow - 1) / kPerRow; }
int nameCol(int k) { return ((k - 1) % kPerRow) * kColumnWidth + 1; }

void showName(platform::Display& d, const std::vector<std::string>& names, int k, uint8_t fg, uint8_t bg) {
    platform::setColour(d, fg, bg);
    platform::locate(d, nameRow(k), nameCol(k));
    platform::print(d, names[static_cast<size_t>(k - 1)].substr(0, kShownWidth));
}

// After a move up past the first row: to the last row of the same column.
int wrapUp(int s, int n) {
    s = (n / kPerRow) * kPerRow + (s % kPerRow) + kPerRow;  // % keeps the sign of s
    if (s > n) s -= kPerRow;
    return s;
}

// After a move down past the last name: to the first row of the same column.
int wrapDown(int s) { return ((s - 1) % kPerRow) + 1; }

void clearAndLeave(platform::Display& d) {
    platform::setColour(d, platform::LightGrey, platform::Black);
    platform::clearScreen(d);
}

}  // namespace

int fileSelKeyCode(const std::string& key) {
    if (platform::isExtended(key)) return static_cast<unsigned char>(key[1]);
    if (key.empty()) return 0;
    char c = key[0];
    if (c >= '1' && c <= '9') return c - '0';
    return static_cast<unsigned char>(c);
}

int fileSelMove(int s, int n, int code) {
    if (n < 1) return s;
    switch (code) {
    case 72: case 8:  // Up
        s -= 8;
        if (s < 1) s = wrapUp(s, n);
        break;
    case 80: case 2:  // Down
        s += 8;
        if (s > n) s = wrapDown(s);
        break;
    case 75: case 4:  // Left
        s -= 1;
        break;
    case 77: case 6:  // Right
        s += 1;
        break;
    case 71: case 7:  // Home
        s -= 9;
        if (s < 1) s = wrapUp(s, n);
        break;
    case 73: case 9:  // Page Up
        s -= 7;
        if (s < 1) s = wrapUp(s, n);
        break;
    case 79: case 1:  // End
        s += 7;
        if (s > n) s = wrapDown(s);
        break;
    case 81: case 3:  // Page Down
        s += 9;
        if (s > n) s = wrapDown(s);
        break;
    default:
        break;
    }
    // Off either end of the list: round to the other end.
    s = std::abs(((n - 1 + s) % n) + 1);
    return std::clamp(s, 1, n);
}

std::string fileSel(platform::Console& con, const std::string& ext) {
    std::vector<std::string> names;
    for (const std::string& file : platform::listFiles(ext)) {
        std::string name = file.substr(0, file.find('.'));
        if (!name.empty()) names.push_back(name);
    }
    // No file of that kind: nothing is shown.
    if (names.empty()) return {};

    // Ascending by plain byte order; of more than 100 names the first 100 are listed.
    std::sort(names.begin(), names.end());
    if (names.size() > static_cast<size_t>(kMaxNames)) names.resize(kMaxNames);
    int n = static_cast<int>(names.size());

    platform::Display& d = con.screen;
    platform::setMode(d, platform::ScreenMode::Text);
    platform::fullTextWindow(d);
    platform::setColour(d, platform::LightGrey, platform::Black);
    platform::clearScreen(d);
    for (int k = 1; k <= n; ++k) showName(d, names, k, platform::LightGrey, platform::Black);

    platform::locate(d, n / kPerRow + 3, 10);
    platform::setColour(d, platform::LightRed);
    platform::printLine(con, "Highlight scenario with arrow keys, press ENTER");
    platform::setColour(d, platform::LightGrey);
    platform::printLine(con);
    platform::print(con, "Press ESCAPE to exit without selecting a scenario");

    int s = 1;
    for (;;) {
        showName(d, names, s, platform::Black, platform::LightGrey);
        std::string key = platform::readKey(con);
        showName(d, names, s, platform::LightGrey, platform::Black);
        int code = fileSelKeyCode(key);
        if (code == 27) {
            clearAndLeave(d);
            return {};
        }
        s = fileSelMove(s, n, code);
        if (code == 13) {
            std::string chosen = names[static_cast<size_t>(s - 1)];
            clearAndLeave(d);
            return chosen;
        }
    }
}

}  // namespace kv
