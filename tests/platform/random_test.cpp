// The random sources and the shared helpers built on them.
#include "platform/random.h"

#include <gtest/gtest.h>

using namespace platform;

TEST(Random, ScriptedSourceHandsOutValuesAndFailsLoudly) {
    ScriptedRandom r{0.25f, 0.75f};
    EXPECT_EQ(r.next(), 0.25f);
    EXPECT_EQ(r.next(), 0.75f);
    EXPECT_THROW(r.next(), ScriptExhausted);
}

TEST(Random, UniformStaysInUnitInterval) {
    UniformRandom r(42);
    for (int i = 0; i < 100000; ++i) {
        float u = r.next();
        ASSERT_GE(u, 0.0f);
        ASSERT_LT(u, 1.0f);
    }
}
