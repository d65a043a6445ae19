// "KV.CFG" and the monitor-type dialog: valid and invalid answers, the two variants' screens,
// and the start-up reading with and without the file.
#include "common/config.h"

#include "platform/basic_io.h"
#include "platform/headless/headless.h"
#include "tests/fixtures/temp_dir.h"

using namespace kv;
using platform::trimmedRow;

namespace {

class Config : public kvfixture::TempDirTest {
protected:
    platform::HeadlessConsole h;
};

}  // namespace

TEST_F(Config, AValidAnswerSelectsTheModeAndWritesTheFile) {
    float mode = 1;
    h.input.line("2.7");
    EXPECT_TRUE(monitorTypeDialog(h.con, mode, DialogVariant::Editor));
    EXPECT_EQ(mode, 2);
    EXPECT_EQ(textOf("KV.CFG"), " 2 \r\n");

    // An old file in another case is the one replaced.
    ASSERT_TRUE(platform::deleteFile("KV.CFG"));
    writeText("kv.cfg", " 1 \r\n");
    h.input.line(" 4");
    EXPECT_TRUE(monitorTypeDialog(h.con, mode, DialogVariant::Editor));
    EXPECT_EQ(mode, 4);
    EXPECT_EQ(textOf("kv.cfg"), " 4 \r\n");
    EXPECT_EQ(platform::listFiles("cfg").size(), 1u);
}

TEST_F(Config, OtherAnswersChangeNothing) {
    writeText("KV.CFG", " 3 \r\n");
    for (const char* answer : {"0", "5", "-1", "", "VGA", "0.9"}) {
        float mode = 3;
        h.input.line(answer);
        EXPECT_FALSE(monitorTypeDialog(h.con, mode, DialogVariant::Editor)) << answer;
        EXPECT_EQ(mode, 3) << answer;
        EXPECT_EQ(textOf("KV.CFG"), " 3 \r\n") << answer;
    }
    // A mode outside 1..4 in memory becomes 1 before the question; the file keeps 9.
    writeText("KV.CFG", " 9 \r\n");
    float mode = 9;
    h.input.line("x");
    EXPECT_FALSE(monitorTypeDialog(h.con, mode, DialogVariant::Game));
    EXPECT_EQ(mode, 1);
    EXPECT_EQ(textOf("KV.CFG"), " 9 \r\n");
}

TEST_F(Config, TheTwoVariantsScreens) {
    platform::Display& d = h.con.screen;
    platform::printLine(h.con, "Editor title");
    float mode = 1;
    h.input.line("3");
    monitorTypeDialog(h.con, mode, DialogVariant::Editor);
    const char* editorRows[] = {"Editor title", "1   CGA", "2   EGA", "3   VGA", "4   Hercules", "",
                                "Enter monitor type: 3"};
    for (int r = 1; r <= 7; ++r) EXPECT_EQ(trimmedRow(d, r), editorRows[r - 1]) << r;

    platform::printLine(h.con, "Game title");
    h.input.line("1");
    monitorTypeDialog(h.con, mode, DialogVariant::Game);
    const char* gameRows[] = {"Torvane graphics selection", "", "1   CGA", "2   EGA", "3   VGA",
                              "4   Hercules", "", "Enter monitor type: 1", ""};
    for (int r = 1; r <= 9; ++r) EXPECT_EQ(trimmedRow(d, r), gameRows[r - 1]) << r;
}

TEST_F(Config, StartUpAsksUntilItGetsAModeWhenTheFileIsMissing) {
    h.input.line("7");
    h.input.line("");
    h.input.line("3");
    EXPECT_EQ(readGraphicsMode(h.con, DialogVariant::Editor), 3);
    EXPECT_EQ(h.input.pendingInput(), 0u);
    EXPECT_EQ(textOf("KV.CFG"), " 3 \r\n");
    // Asked three times, one after the other on the screen.
    EXPECT_EQ(trimmedRow(h.con.screen, 6), "Enter monitor type: 7");
    EXPECT_EQ(trimmedRow(h.con.screen, 12), "Enter monitor type:");
    EXPECT_EQ(trimmedRow(h.con.screen, 18), "Enter monitor type: 3");
}

TEST_F(Config, StartUpReadsTheNumberInTheFile) {
    struct Case {
        const char* content;
        float mode;
    } cases[] = {{" 4 \r\n", 4}, {"2", 2}, {"  9\n", 9}, {"", 0}, {"EGA\r\n", 0}};
    for (const Case& c : cases) {
        writeText("KV.CFG", c.content);
        // No keys are scripted: a dialog here would end the test with InputClosed.
        EXPECT_EQ(readGraphicsMode(h.con, DialogVariant::Game), c.mode) << c.content;
    }
}
