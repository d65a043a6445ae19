// The quick sighting pass gives the same `seen` as the plain pair-by-pair, edge-by-edge rule,
// on many seeded random positions made to hit the awkward cases of the crossing test.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "fixtures/seeded_draws.h"
#include "kv2/combat/sighting.h"
#include "platform/headless/headless.h"

using namespace kv;

namespace {

// Positions drawn from a seeded generator: coordinates on a coarse grid (so that ends meet,
// edges run exactly upright or level, ships stand exactly on edges and points repeat), or
// anywhere, now and then a value the arithmetic cannot hold well (huge, tiny steps, infinite,
// not a number).
struct Positions : kvfixture::SeededDraws {
    using SeededDraws::SeededDraws;

    float coordinate(bool grid) {
        if (chance(0.01)) {
            const float odd[] = {1e7f, -3e12f, 1e-41f, -1e-30f, std::numeric_limits<float>::infinity(),
                                 std::numeric_limits<float>::quiet_NaN(), 98.9999f, 0.0f, -0.0f};
            return oneOf(odd);
        }
        if (grid) return static_cast<float>(pick(9)) * 0.5f - 2.0f;
        return uniform(-6, 6);
    }

    // Land: points in outlines closed by markers, with upright, level and zero-length edges,
    // points repeated, markers in a row and at the start.
    void land(LandMap& m) {
        const bool grid = chance(0.5);
        m.pointCount = pick(6) == 0 ? pick(3) : pick(kMaxLandPoints) + 1;
        LandPoint prev{0, 0};
        for (int k = 1; k <= m.pointCount; ++k) {
            LandPoint p{coordinate(grid), coordinate(grid)};
            const int kind = pick(20);
            if (kind < 2) p = {chance(0.5) ? 99.0f : uniform(99, 200), coordinate(grid)};  // a marker
            else if (kind < 4) p = prev;                                                     // repeated
            else if (kind < 7) p.x = prev.x;                                                 // upright
            else if (kind < 9) p.y = prev.y;                                                 // level
            else if (kind < 10) p = {prev.x + 1e-9f, prev.y + 3e-8f};                         // a tiny step
            m.point[static_cast<size_t>(k)] = p;
            prev = p;
        }
        m.shoalCount = 0;
    }

    // Ships of both sides (and a few of neither), some sunk, wrecked, blind to land, with and
    // without radar; some standing exactly on a land point, on the middle of an edge or just
// beside one.
    void ships(Game& g) {
        const bool grid = chance(0.5);
        g.ships.count = 2 + pick(kMaxShips - 1);
        for (int i = 1; i <= g.ships.count; ++i) {
            Ship& s = g.ships[i];
            s = Ship{};
            const float sides[] = {0, 1, 0, 1, 0, 1, 2, 0.5f};
            const float damages[] = {0, 0, 0, 50, 99.99f, 100, 150};
            const float radars[] = {0, 0, 2, 2.5f, 3, 5, -1};
            const int16_t seens[] = {0, 0, 0, 0, 0, -1, 1, 2};
            s.side = oneOf(sides);
            s.flotation = chance(0.05) ? 0.0f : 100.0f;
            s.damage = oneOf(damages);
            s.radar = oneOf(radars);
            s.damageFactor = chance(0.05) ? 0.0f : 1.0f;
            s.seen = oneOf(seens);
            s.x = coordinate(grid);
            s.y = coordinate(grid);
            const int count = std::min(g.land.pointCount, kMaxLandPoints);
            if (count >= 2 && chance(0.15)) {
                const int k = 1 + pick(count - 1);
                const LandPoint& p = g.land.point[static_cast<size_t>(k)];
                const LandPoint& q = g.land.point[static_cast<size_t>(k + 1)];
                const int where = pick(3);
                if (where == 0) {
                    s.x = p.x, s.y = p.y;
                } else if (where == 1) {
                    s.x = (p.x + q.x) / 2, s.y = (p.y + q.y) / 2;
                } else {
                    // Just beside the edge, where an upright edge's substitute slope reaches.
                    const float beside[] = {0.001f, -0.001f, 0.005f, 0.0099f, 0.0101f, -0.0101f, 0.02f};
                    s.x = p.x + oneOf(beside);
                    s.y = p.y + uniform(0, 1) * (q.y - p.y);
                }
            }
        }
        const float visibilities[] = {0, 1, 2.5f, 5, 9.5f};
        const float radarRanges[] = {0, 3, 6, 12};
        g.state.visibility = oneOf(visibilities);
        g.state.sightingLimit = oneOf(radarRanges);
    }
};

std::vector<int16_t> seenOf(const Game& g) {
    std::vector<int16_t> out;
    for (int i = 1; i <= g.ships.count; ++i) out.push_back(g.ships[i].seen);
    return out;
}

void setSeen(Game& g, const std::vector<int16_t>& seen) {
    for (int i = 1; i <= g.ships.count; ++i) g.ships[i].seen = seen[static_cast<size_t>(i - 1)];
}

TEST(SightingSameAsPlainRule, RandomPositions) {
    platform::HeadlessConsole h;
    platform::ScriptedRandom rng;
    auto game = std::make_unique<Game>(h.con, rng);
    Game& g = *game;
    Positions draw(20240611);
    int blocked = 0, sighted = 0;
    constexpr int kPositions = 6000;
    for (int n = 0; n < kPositions; ++n) {
        // The same game throughout: its edge index must follow each change of the land, a
        // new land, a single point moved, or the same land kept.
        const int change = draw.pick(4);
        if (change == 0 || n == 0) {
            draw.land(g.land);
        } else if (change == 1 && g.land.pointCount >= 1) {
            const size_t k = static_cast<size_t>(1 + draw.pick(std::min(g.land.pointCount, kMaxLandPoints)));
            g.land.point[k].y = std::nextafter(g.land.point[k].y, 1e9f);
        } else if (change == 2 && g.land.pointCount >= 2) {
            --g.land.pointCount;
        }
        draw.ships(g);
        const std::vector<int16_t> before = seenOf(g);
        reference::updateSighting(g);
        const std::vector<int16_t> plain = seenOf(g);
        setSeen(g, before);
        updateSighting(g);
        const std::vector<int16_t> quick = seenOf(g);
        ASSERT_EQ(quick, plain) << "position " << n;
        for (size_t i = 0; i < plain.size(); ++i) {
            if (plain[i] != before[i]) ++sighted;
            else if (before[i] == 0) ++blocked;
        }
    }
    // The positions really exercise both outcomes.
    EXPECT_GT(sighted, kPositions * 5);
    EXPECT_GT(blocked, kPositions * 5);
}

// Two battle lines of 40 ships with a zigzag coast between them, as in a narrow strait: every
// sight line meets the coast near where the sight lines of the ships beside it met it, so the
// lines of one ship are settled many at a time, except through the gaps left in the coast and
// past its ends. Each position jostles the ships and the coast a little.
TEST(SightingSameAsPlainRule, TwoLinesAcrossAZigzagCoast) {
    platform::HeadlessConsole h;
    platform::ScriptedRandom rng;
    auto game = std::make_unique<Game>(h.con, rng);
    Game& g = *game;
    kvfixture::SeededDraws draw(19420813);
    int blocked = 0, sighted = 0;
    for (int n = 0; n < 300; ++n) {
        g.state.visibility = draw.chance(0.5) ? 5.0f : 20.0f;
        g.state.sightingLimit = 12;
        g.ships.count = kMaxShips;
        for (int i = 1; i <= kMaxShips; ++i) {
            Ship& s = g.ships[i];
            s = Ship{};
            const int rank = (i - 1) % 40;
            s.side = i <= 40 ? 0.0f : 1.0f;
            s.flotation = 100;
            s.damageFactor = 1;
            s.radar = draw.chance(0.8) ? 4.0f : 0.0f;
            s.x = (i <= 40 ? 0.0f : 6.0f) + draw.uniform(-0.05f, 0.05f);
            s.y = 0.18f * static_cast<float>(rank) + draw.uniform(-0.05f, 0.05f);
        }
        // A zigzag from south of the lines to north of them, now and then broken by a marker.
        const float x0 = 2.8f + draw.uniform(-0.5f, 0.5f);
        const float width = draw.chance(0.2) ? 0.0f : draw.uniform(0.05f, 0.6f);
        const int gap = draw.chance(0.5) ? 10 + draw.pick(80) : -1;
        g.land.pointCount = kMaxLandPoints;
        for (int k = 1; k <= kMaxLandPoints; ++k) {
            const int step = (k - 1) / 2;
            const bool east = (k % 4 == 2) || (k % 4 == 3);
            const float y = -1.0f + 9.0f * static_cast<float>(step) / 49.0f;
            g.land.point[static_cast<size_t>(k)] = {x0 + (east ? width : 0.0f), y};
            if (k == gap) g.land.point[static_cast<size_t>(k)] = {99, 0};
        }
        g.land.shoalCount = 0;
        const std::vector<int16_t> before = seenOf(g);
        reference::updateSighting(g);
        const std::vector<int16_t> plain = seenOf(g);
        setSeen(g, before);
        updateSighting(g);
        ASSERT_EQ(seenOf(g), plain) << "position " << n;
        for (int16_t v : plain) (v == 0 ? blocked : sighted) += 1;
    }
    EXPECT_GT(blocked, 300 * 20);
    EXPECT_GT(sighted, 300 * 5);
}

// One pair of enemies in clear sight of each other but for the land, sighted by both rules.
struct OnePair : ::testing::Test {
    platform::HeadlessConsole h;
    platform::ScriptedRandom rng;
    std::unique_ptr<Game> game = std::make_unique<Game>(h.con, rng);
    Game& g = *game;
    void SetUp() override {
        g.state.visibility = 50;
        g.state.sightingLimit = 50;
    }
    // Ship 1 at (x1, y1) and ship 2 at (x2, y2); returns the plain rule's `seen` of both,
    // checked against the quick pass.
    std::vector<int16_t> sight(float x1, float y1, float x2, float y2) {
        g.ships.count = 2;
        for (int i = 1; i <= 2; ++i) {
            g.ships[i] = Ship{};
            g.ships[i].side = static_cast<float>(i - 1);
            g.ships[i].flotation = 100;
            g.ships[i].damageFactor = 1;
        }
        g.ships[1].x = x1, g.ships[1].y = y1;
        g.ships[2].x = x2, g.ships[2].y = y2;
        reference::updateSighting(g);
        const std::vector<int16_t> plain = seenOf(g);
        setSeen(g, {0, 0});
        updateSighting(g);
        EXPECT_EQ(seenOf(g), plain) << "ships at " << x1 << "," << y1 << " and " << x2 << "," << y2;
        return plain;
    }
};

// Every edge that may cross a sight line: upright, level and zero-length edges, and sight
// lines through their ends, on a small grid where every meeting is exact.
TEST_F(OnePair, EveryGridSegmentPair) {
    auto at = [](int v) { return static_cast<float>(v) - 1.0f; };  // -1, 0, 1
    for (int e = 0; e < 81; ++e) {
        g.land.pointCount = 3;
        g.land.point[1] = {at(e % 3), at(e / 3 % 3)};
        g.land.point[2] = {at(e / 9 % 3), at(e / 27 % 3)};
        g.land.point[3] = {99, 0};
        for (int s = 0; s < 81; ++s) {
            sight(at(s % 3), at(s / 3 % 3), at(s / 9 % 3), at(s / 27 % 3));
            ASSERT_FALSE(HasFailure()) << "edge " << e << " sight line " << s;
        }
    }
}

// An upright edge cuts sight lines that pass up to about 0.01 east of it (its substitute
// slope tilts it): ships closer and closer to that limit, at several heights.
TEST_F(OnePair, BesideAnUprightEdge) {
    g.land.pointCount = 3;
    g.land.point[1] = {0, 0};
    g.land.point[2] = {0, 1};
    g.land.point[3] = {99, 0};
    int cut = 0, clear = 0;
    for (int k = -300; k <= 300; ++k) {
        for (float y : {0.0f, 0.25f, 0.5f, 0.99f, 1.0f}) {
            for (float far : {-0.5f, 0.5f, 2.0f}) {
                const std::vector<int16_t> plain = sight(0.01f + static_cast<float>(k) * 1e-7f, y, 1, far);
                ASSERT_FALSE(HasFailure()) << "offset " << k << " height " << y << " far " << far;
                (plain[0] == 0 ? cut : clear) += 1;
            }
        }
    }
    EXPECT_GT(cut, 100);
    EXPECT_GT(clear, 100);
}

}  // namespace
