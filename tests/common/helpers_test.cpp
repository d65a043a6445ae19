// Angles, ranges, bearings and random whole numbers on known draws.
#include "common/helpers.h"

#include <gtest/gtest.h>

using namespace kv;

TEST(Helpers, BearingQuadrantRules) {
    struct Case { float dx, dy, bearing; } cases[] = {
        {0, 0, 90}, {5, 0, 90}, {-5, 0, 270}, {0, 5, 360}, {0, -5, 180},
        {1, 1, 45.0f}, {1, -1, 135.0f}, {-1, -1, 225.0f}, {-1, 1, 315.0f},
    };
    for (const auto& c : cases) EXPECT_NEAR(bearingOf(c.dx, c.dy), c.bearing, 0.01f) << c.dx << "," << c.dy;
    // 57.3 degrees per radian: atan(1) * 57.3 = 45.0031..., not 45.
    EXPECT_NEAR(bearingOf(1, 1), 0.785398f * 57.3f, 1e-4f);
}

TEST(Helpers, AnglesAndRanges) {
    EXPECT_EQ(normalizeAngle(-10), 350);
    EXPECT_EQ(normalizeAngle(360), 0);
    EXPECT_EQ(normalizeAngle(725), 5);
    // Huge angles (from a damaged file, say) end too.
    float huge = normalizeAngle(1e10f);
    EXPECT_GE(huge, 0);
    EXPECT_LT(huge, 360);
    EXPECT_EQ(normalizeAngle(-3e12f) < 360, true);
    EXPECT_EQ(angleBetween(350, 10), 20);
    EXPECT_EQ(angleBetween(10, 200), 170);
    EXPECT_EQ(rangeOf(3, 4), 5);
    EXPECT_EQ(arcSinDeg(1), 90);
    EXPECT_EQ(arcSinDeg(-1), -90);
    EXPECT_NEAR(arcSinDeg(0.5f), 0.523599f * 57.3f, 1e-3f);
}

TEST(Helpers, RandomWholeNumbersOnScriptedDraws) {
    platform::ScriptedRandom r{0.0f, 0.999f, 0.5f, 0.3f, 0.29f};
    EXPECT_EQ(randomInt(r, 4), 1);
    EXPECT_EQ(randomInt(r, 4), 4);
    EXPECT_EQ(randomInt(r, 2), 2);
    EXPECT_EQ(randomRound(r, 2.7f), 3);
    EXPECT_EQ(randomRound(r, 2.7f), 2);
}

TEST(Helpers, RoundingHalfToEvenAndClamping) {
    EXPECT_EQ(roundHalfEven(2.5f), 2);
    EXPECT_EQ(roundHalfEven(3.5f), 4);
    EXPECT_EQ(roundHalfEven(-2.5f), -2);
    EXPECT_EQ(roundToInt16(40000), 32767);
    EXPECT_EQ(roundToInt16(-40000), -32768);
}
