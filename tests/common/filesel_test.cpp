// FILESEL: the move and wrap rules, the key codes, the layout and colours of the list, Escape
// and Enter, no files, and more names than the list holds.
#include "common/filesel.h"

#include <cstdio>

#include "platform/headless/headless.h"
#include "platform/keyboard.h"
#include "tests/fixtures/temp_dir.h"

using namespace kv;
using platform::cellAt;
using platform::extendedKey;
using platform::trimmedRow;
namespace scan = platform::scan;

namespace {

class FileSel : public kvfixture::TempDirTest {
protected:
    // Runs the picker until its key script ends, leaving the screen as it was while waiting.
    void runUntilKeysEnd(const std::string& ext) {
        EXPECT_THROW(fileSel(h.con, ext), platform::InputClosed);
    }
    platform::HeadlessConsole h;
};

}  // namespace

TEST(FileSelMove, CursorRulesWithTwentyNames) {
    struct Case {
        int from, code, to;
    } cases[] = {
        {3, 72, 19}, {6, 72, 14}, {19, 80, 3}, {1, 75, 20}, {20, 77, 1},  // Up, Down, Left, Right
        {12, 72, 4}, {4, 80, 12}, {5, 75, 4}, {5, 77, 6},                 // inside the list
        {3, 8, 19}, {19, 2, 3}, {1, 4, 20}, {20, 6, 1},                   // the keypad digits
        {10, 71, 1}, {1, 71, 16}, {2, 73, 19}, {20, 79, 3}, {15, 81, 24 - 16}, {15, 3, 8},
        {7, 13, 7}, {7, 99, 7},                                           // Enter, other keys
    };
    for (const Case& c : cases) EXPECT_EQ(fileSelMove(c.from, 20, c.code), c.to) << c.from << " code " << c.code;
    // Fewer names than a row: Up and Down stay in the one column.
    EXPECT_EQ(fileSelMove(2, 3, 72), 2);
    EXPECT_EQ(fileSelMove(3, 3, 73), 1);
    EXPECT_EQ(fileSelMove(1, 1, 77), 1);
}

TEST(FileSelMove, KeyCodes) {
    struct Case {
        std::string key;
        int code;
    } cases[] = {
        {extendedKey(scan::Up), 72}, {extendedKey(scan::PageDown), 81}, {"H", 72}, {"P", 80},
        {"K", 75}, {"M", 77}, {"1", 1}, {"9", 9}, {"0", 48}, {"h", 104}, {"\r", 13}, {"\x1b", 27},
    };
    for (const Case& c : cases) EXPECT_EQ(fileSelKeyCode(c.key), c.code) << c.code;
}

TEST_F(FileSel, ThreeNamesInSortedOrderOnRowOne) {
    for (const char* f : {"B.KV2", "A.KV2", "C.KV2", "D.LND"}) writeText(f, "");
    runUntilKeysEnd("kv2");
    const platform::Display& d = h.con.screen;
    EXPECT_EQ(trimmedRow(d, 1), "A         B         C");
    EXPECT_EQ(cellAt(d, 1, 11).ch, 'B');
    EXPECT_EQ(cellAt(d, 1, 21).ch, 'C');
    // Name 1 is highlighted black on light grey, the others light grey on black.
    EXPECT_EQ(cellAt(d, 1, 1).fg, platform::Black);
    EXPECT_EQ(cellAt(d, 1, 1).bg, platform::LightGrey);
    EXPECT_EQ(cellAt(d, 1, 11).fg, platform::LightGrey);
    EXPECT_EQ(cellAt(d, 1, 11).bg, platform::Black);
    // The hint at row n / 8 + 3, column 10, in light red; the Escape line two rows below.
    EXPECT_EQ(trimmedRow(d, 2), "");
    EXPECT_EQ(trimmedRow(d, 3), "         Highlight scenario with arrow keys, press ENTER");
    EXPECT_EQ(cellAt(d, 3, 10).fg, platform::LightRed);
    EXPECT_EQ(trimmedRow(d, 4), "");
    EXPECT_EQ(trimmedRow(d, 5), "Press ESCAPE to exit without selecting a scenario");
    EXPECT_EQ(cellAt(d, 5, 1).fg, platform::LightGrey);
}

TEST_F(FileSel, EnterChoosesAndEscapeLeaves) {
    for (const char* f : {"B.KV2", "a.kv2", "C.KV2", "my.old.kv2"}) writeText(f, "");
    // Right twice by the cursor key and once by the letter M; byte order puts "B" < "C" < "a" < "my".
    h.input.key(extendedKey(scan::Right));
    h.input.keys("M\r");
    EXPECT_EQ(fileSel(h.con, "kv2"), "a");
    EXPECT_EQ(platform::screenText(h.con.screen), "");

    h.input.key(extendedKey(scan::Left));
    h.input.keys("\r");
    EXPECT_EQ(fileSel(h.con, "KV2"), "my") << "a name is cut before its first dot";

    h.input.keys("6\x1b");
    EXPECT_EQ(fileSel(h.con, "kv2"), "");
    EXPECT_EQ(platform::screenText(h.con.screen), "");
    EXPECT_EQ(h.input.pendingInput(), 0u);
}

TEST_F(FileSel, NoFileReturnsAtOnceAndLeavesTheScreen) {
    writeText("OTHER.lnd", "");
    platform::printLine(h.con.screen, "Enter Scenario: NOPE");
    h.input.keys("\r");
    EXPECT_EQ(fileSel(h.con, "kv2"), "");
    EXPECT_EQ(trimmedRow(h.con.screen, 1), "Enter Scenario: NOPE");
    EXPECT_EQ(h.input.pendingInput(), 1u) << "no key is read";
}

TEST_F(FileSel, OfMoreThanAHundredNamesTheFirstHundredAreListed) {
    // Written in descending order, so that directory order is no help.
    for (int i = 119; i >= 0; --i) {
        char name[16];
        std::snprintf(name, sizeof name, "N%03d.kv2", i);
        writeText(name, "");
    }
    runUntilKeysEnd("kv2");
    const platform::Display& d = h.con.screen;
    EXPECT_EQ(trimmedRow(d, 1).substr(0, 14), "N000      N001");
    EXPECT_EQ(trimmedRow(d, 13), "N096      N097      N098      N099");
    EXPECT_EQ(trimmedRow(d, 14), "");
    EXPECT_EQ(trimmedRow(d, 15), "         Highlight scenario with arrow keys, press ENTER");

    // Left from the first name goes to the last listed, name 100.
    h.input.key(extendedKey(scan::Left));
    h.input.keys("\r");
    EXPECT_EQ(fileSel(h.con, "kv2"), "N099");
}

TEST_F(FileSel, LongNamesAreShownWithinTheirColumn) {
    writeText("AVERYLONGSCENARIO.kv2", "");
    writeText("B.kv2", "");
    h.input.keys("\r");
    EXPECT_EQ(fileSel(h.con, "kv2"), "AVERYLONGSCENARIO");
    runUntilKeysEnd("kv2");
    EXPECT_EQ(trimmedRow(h.con.screen, 1), "AVERYLONG B");
}
