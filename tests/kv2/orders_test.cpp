// Orders of the current ship: course, formation following and speed, with their answers.
#include <gtest/gtest.h>

#include <string>

#include "kv2/game.h"
#include "kv2/orders.h"
#include "platform/headless/headless.h"
#include "platform/keyboard.h"
#include "platform/screen.h"

namespace {

// An enemy Anhalt, a sunk Abdiel, and five ships of side 0: Canada, Duke, Exeter, Anson and
// Barham; ship 3, Canada, takes its orders.
struct OrdersTest : ::testing::Test {
    platform::HeadlessConsole h;
    platform::ScriptedRandom rng;
    kv::Game g{h.con, rng};

    void SetUp() override {
        g.state.graphicsMode = 2;
        platform::setMode(h.con.screen, platform::ScreenMode::Ega16);
        const char* names[] = {"", "Anhalt", "Abdiel", "Canada", "Duke", "Exeter", "Anson", "Barham"};
        g.ships.count = 7;
        for (int i = 1; i <= 7; ++i) {
            kv::Ship& s = g.ships[i];
            s.name = names[i];
            s.flotation = 20;
            s.maxSpeed = 30;
            s.maxTurn = 30;
            s.course = s.orderedCourse = 90;
        }
        g.ships[1].side = 1;
        g.ships[2].flotation = 0;
        g.state.currentShip = 3;
        platform::setTextWindow(h.con.screen, 23, 25);
    }

    kv::Ship& canada() { return g.ships[3]; }

    // The message window's rows joined by '|'.
    std::string messages() {
        std::string out;
        for (int row = 23; row <= 25; ++row) out += platform::trimmedRow(h.con.screen, row) + "|";
        return out;
    }
    // The last line written in the message window.
    std::string lastMessage() {
        for (int row = 25; row >= 23; --row)
            if (std::string t = platform::trimmedRow(h.con.screen, row); !t.empty()) return t;
        return {};
    }
    std::string panel(int row) { return platform::trimmedRow(h.con.screen, row).substr(53); }
};

TEST_F(OrdersTest, CourseOutsideTheCompassIsAskedAgain) {
    h.input.line("360");
    h.input.line("-1");
    h.input.line("359.5");
    kv::courseOrder(g);
    EXPECT_FLOAT_EQ(canada().orderedCourse, 359.5f);
    // The panel was refreshed: the new order shows beside the course, the window is empty.
    EXPECT_EQ(panel(5).substr(0, 11), "C  90 (360)");
    EXPECT_EQ(messages(), "|||");
}

TEST_F(OrdersTest, CourseAnswersReadTheNumberAtTheStart) {
    const std::pair<const char*, float> cases[] = {{"abc", 0}, {"  45 degrees", 45}, {"0", 0}, {"12.5", 12.5f}};
    for (const auto& [answer, course] : cases) {
        canada().orderedCourse = 90;
        h.input.line(answer);
        kv::courseOrder(g);
        EXPECT_FLOAT_EQ(canada().orderedCourse, course) << answer;
    }
}

TEST_F(OrdersTest, EmptyCourseChangesNothing) {
    h.input.line("");
    kv::courseOrder(g);
    EXPECT_FLOAT_EQ(canada().orderedCourse, 90);
    EXPECT_EQ(platform::trimmedRow(h.con.screen, 23), "Enter ordered course:");
}

TEST_F(OrdersTest, JammedRudderRefusesTheCourseOrder) {
    canada().maxTurn = -1;
    kv::courseOrder(g);
    canada().maxTurn = -2;
    kv::courseOrder(g);
    EXPECT_EQ(messages(), "Rudder jammed Right|Rudder jammed Left||");
    EXPECT_EQ(h.input.pendingInput(), 0u);
}

TEST_F(OrdersTest, SpeedIsHeldWithinNoughtAndMaximum) {
    const std::pair<const char*, float> cases[] = {{"-5", 0}, {"45", 30}, {"12.5", 12.5f}, {"fast", 0}, {"30", 30}};
    for (const auto& [answer, speed] : cases) {
        canada().orderedSpeed = 7;
        h.input.line(answer);
        kv::speedOrder(g);
        EXPECT_FLOAT_EQ(canada().orderedSpeed, speed) << answer;
    }
    h.input.line("");
    kv::speedOrder(g);
    EXPECT_FLOAT_EQ(canada().orderedSpeed, 30);
}

TEST_F(OrdersTest, FollowTakesTheFirstLiveFriendlyShipByPrefix) {
    // "a" passes over the enemy Anhalt and the sunk Abdiel; case does not matter.
    h.input.line("F");
    h.input.line("a");
    h.input.line("1000");
    kv::courseOrder(g);
    EXPECT_EQ(canada().leader, 6);
    EXPECT_FLOAT_EQ(canada().followDistance, 0.5f);
    EXPECT_EQ(panel(3), "Following Anson");
}

TEST_F(OrdersTest, FollowRefusesShipsThatCannotLead) {
    const char* answers[] = {"Anh", "Abd", "Can", "Nobody"};
    for (const char* answer : answers) {
        platform::clearWindow(h.con.screen);
        h.input.line("f");
        h.input.line(answer);
        kv::courseOrder(g);
        EXPECT_EQ(lastMessage(), "Not a valid ship to follow") << answer;
        EXPECT_EQ(canada().leader, 0);
    }
}

TEST_F(OrdersTest, EmptyNameStopsFollowing) {
    canada().leader = 4;
    h.input.line("F");
    h.input.line("");
    kv::courseOrder(g);
    EXPECT_EQ(canada().leader, 0);
}

TEST_F(OrdersTest, ALeaderTakesOneFollowerOnly) {
    g.ships[5].leader = 4;
    h.input.line("F");
    h.input.line("Duke");
    kv::courseOrder(g);
    EXPECT_EQ(lastMessage(), "Duke already being followed by Exeter");
    EXPECT_EQ(canada().leader, 0);
}

TEST_F(OrdersTest, FollowingMayNotCloseACircle) {
    // Anson follows Barham, Barham follows Canada: Canada may not follow Anson.
    g.ships[6].leader = 7;
    g.ships[7].leader = 3;
    h.input.line("F");
    h.input.line("Anson");
    kv::courseOrder(g);
    EXPECT_EQ(lastMessage(), "Following Anson results in circle formation!");
    EXPECT_EQ(canada().leader, 0);

    h.input.line("F");
    h.input.line("Duke");
    h.input.line("");
    kv::courseOrder(g);
    EXPECT_EQ(canada().leader, 4);
}

TEST_F(OrdersTest, CircleAmongOtherShipsEndsTheTest) {
    // Duke follows Exeter and Exeter follows Barham, Barham follows Exeter: a circle that
    // Canada is not part of, as an edited scenario can hold.
    g.ships[4].leader = 5;
    g.ships[5].leader = 7;
    g.ships[7].leader = 5;
    EXPECT_TRUE(kv::followingMakesCircle(g, 3, 4));
    h.input.line("F");
    h.input.line("Duke");
    kv::courseOrder(g);
    EXPECT_EQ(lastMessage(), "Following Duke results in circle formation!");
    EXPECT_EQ(canada().leader, 0);
    // A chain that ends, or a leader number that names no ship, is no circle.
    g.ships[7].leader = 0;
    EXPECT_FALSE(kv::followingMakesCircle(g, 3, 4));
    g.ships[7].leader = 99;
    EXPECT_FALSE(kv::followingMakesCircle(g, 3, 4));
}

TEST_F(OrdersTest, FollowingDistanceIsTypedInYards) {
    const std::pair<const char*, float> cases[] = {{"0", 0.25f}, {"", 0.25f}, {"-100", 0.25f}, {"1000", 0.5f}, {"abc", 0.25f}};
    for (const auto& [answer, distance] : cases) {
        canada().leader = 0;
        canada().followDistance = 9;
        h.input.line("F");
        h.input.line("Duke");
        h.input.line(answer);
        kv::courseOrder(g);
        EXPECT_EQ(canada().leader, 4);
        EXPECT_FLOAT_EQ(canada().followDistance, distance) << answer;
    }
}

TEST_F(OrdersTest, AssignmentAsksForTheGroupKey) {
    h.input.keys("  ");
    h.input.key(platform::extendedKey(platform::scan::Left));
    EXPECT_EQ(kv::turretAssignmentKey(g), platform::extendedKey(platform::scan::Left));
    EXPECT_EQ(platform::trimmedRow(h.con.screen, 23), "Press arrow key for turrets to assign:");
}

}  // namespace
