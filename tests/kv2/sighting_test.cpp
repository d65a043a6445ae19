// Sighting and radar: visibility and radar distances, wrecks, land between ships, the reports.
#include "kv2/combat/sighting.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "platform/headless/headless.h"

using namespace kv;

namespace {

struct Sighting : ::testing::Test {
    platform::HeadlessConsole h;
    platform::ScriptedRandom rng;  // sighting draws nothing: any draw fails the test
    Game g{h.con, rng};

    void SetUp() override {
        g.state.visibility = 5;
        g.state.sightingLimit = 12;
    }
    // A ship afloat and operational, without search radar.
    Ship& add(float side, float x, float y, float radar = 0) {
        Ship& s = g.ships[++g.ships.count];
        s = Ship{};
        s.name = "Ship" + std::to_string(g.ships.count);
        s.side = side;
        s.x = x;
        s.y = y;
        s.radar = radar;
        s.flotation = 100;
        s.damageFactor = 1;
        return s;
    }
    void land(std::initializer_list<LandPoint> points) {
        g.land.pointCount = 0;
        for (const LandPoint& p : points) g.land.point[static_cast<size_t>(++g.land.pointCount)] = p;
    }
    int16_t seen(int i) const { return g.ships[i].seen; }
};

TEST_F(Sighting, DistancesForEyeAndRadar) {
    struct Case {
        const char* what;
        float distance, radar1, radar2;
        int16_t seen1, seen2;
    } cases[] = {
        {"well within visibility", 4.9f, 0, 0, 1, 1},
        {"exactly at the visibility is not seen", 5, 0, 0, 0, 0},
        {"radar 3 finds the enemy at 8", 8, 3, 0, 0, 2},
        {"radar 2 gives no detection", 8, 2, 2, 0, 0},
        {"both with radar find each other", 8, 3, 3, 2, 2},
        {"exactly at the radar distance is not found", 12, 3, 3, 0, 0},
        {"radar ship within visibility: seen by eye, not a contact", 3, 3, 3, 1, 1},
    };
    for (const Case& c : cases) {
        g.ships.count = 0;
        add(0, 0, 0, c.radar1);
        add(1, c.distance, 0, c.radar2);
        updateSighting(g);
        EXPECT_EQ(seen(1), c.seen1) << c.what;
        EXPECT_EQ(seen(2), c.seen2) << c.what;
    }
}

TEST_F(Sighting, WhoTakesPart) {
    // Ship 1 is operational; ship 2 a wreck with radar; ship 3 another wreck; ship 4 sunk;
    // ship 5 on ship 1's side; ship 6 has negative flotation (hit, not yet reported sunk).
    add(0, 0, 0);
    add(1, 1, 0, 5).damage = 100;
    add(0, 0, 1).damage = 150;
    add(1, 0, 2).flotation = 0;
    add(0, 0, 3);
    add(1, 9, 0).flotation = -4;
    g.ships[1].radar = 3;
    updateSighting(g);
    EXPECT_EQ(seen(2), 1) << "a wreck is still seen by an operational enemy";
    EXPECT_EQ(seen(1), 0) << "a wreck sees nothing, not even by radar";
    EXPECT_EQ(seen(3), 0) << "two wrecks never see each other";
    EXPECT_EQ(seen(4), 0) << "a sunk ship is neither seen nor sees";
    EXPECT_EQ(seen(5), 0) << "ships of one side do not sight each other";
    EXPECT_EQ(seen(6), 2) << "negative flotation is still afloat: found by ship 1's radar";
}

TEST_F(Sighting, LaterVisualSightingRaisesRadarContact) {
    // Radar contact by the pair (1, 2) first, then ship 3 sees ship 2 by eye; and the other
    // way round, eye first (pair (1, 3)) and a radar pair after it (pair (2, 3)).
    add(0, 0, 0, 3);
    add(1, 8, 0);
    add(0, 10, 0);
    updateSighting(g);
    EXPECT_EQ(seen(2), 1);
    EXPECT_EQ(seen(3), 1);

    g.ships.count = 0;
    add(0, 0, 0);
    add(0, 0, 8, 3);
    add(1, 2, 0);
    updateSighting(g);
    EXPECT_EQ(seen(3), 1) << "a visual sighting is never turned into a radar contact";
}

TEST_F(Sighting, LandEdgeBlocksUnlessDamageFactorZero) {
    for (float factor1 : {1.0f, 0.0f}) {
        for (float factor2 : {1.0f, 0.0f}) {
            g.ships.count = 0;
            add(0, 0, -2, 3).damageFactor = factor1;
            add(1, 0, 2, 3).damageFactor = factor2;
            land({{-1, 0}, {1, 0}, {0, 5}, {99, 0}});
            updateSighting(g);
            const int16_t expected = (factor1 == 0 || factor2 == 0) ? 1 : 0;
            EXPECT_EQ(seen(1), expected) << factor1 << " " << factor2;
            EXPECT_EQ(seen(2), expected) << "land blocks radar as well";
        }
    }
    // A single land point is no land.
    land({{-1, 0}});
    g.ships[1].damageFactor = 1;
    g.ships[2].damageFactor = 1;
    g.ships[1].seen = g.ships[2].seen = 0;
    updateSighting(g);
    EXPECT_EQ(seen(1), 1);
}

TEST_F(Sighting, OnlyOutlineEdgesAreTested) {
    // Two outlines: points 1-4, a marker at 5, points 6-9, a marker at 10, all far to the north
    // of a sight line from (0, -1) to (0, 1). Each case moves the two ends of one segment so
    // that the segment crosses the sight line (a marker keeps x = 99 and comes to y = 0).
    const LandPoint base[11] = {{},         {10, 100}, {12, 100}, {12, 102}, {10, 102}, {99, 200},
                                {20, 100}, {22, 100}, {22, 102}, {20, 102}, {99, 200}};
    struct Case {
        int from, to;
        bool blocks;
    } cases[] = {
        {1, 2, true},   {2, 3, true},   {3, 4, true},  {6, 7, true},  {7, 8, true},
        {8, 9, true},   {4, 5, false},  {5, 6, false}, {9, 10, false},
        {4, 1, false},  {9, 6, false},  // the closing edges
    };
    for (const Case& c : cases) {
        g.ships.count = 0;
        add(0, 0, -1);
        add(1, 0, 1);
        g.land.pointCount = 10;
        for (int k = 1; k <= 10; ++k) g.land.point[static_cast<size_t>(k)] = base[k];
        LandPoint& from = g.land.point[static_cast<size_t>(c.from)];
        LandPoint& to = g.land.point[static_cast<size_t>(c.to)];
        // The ordinary point goes west of the sight line, the other end (or the marker) east.
        if (isMarker(from)) {
            from = {99, 0};
            to = {-1, 0};
        } else {
            from = {-1, 0};
            to = isMarker(to) ? LandPoint{99, 0} : LandPoint{1, 0};
        }
        updateSighting(g);
        EXPECT_EQ(seen(1), c.blocks ? 0 : 1) << "segment " << c.from << "-" << c.to;
    }
}

TEST_F(Sighting, MarkerNeverStartsAnEdge) {
    // Two markers in a row, and a file that starts with a marker: the segment from a marker to
    // the next point is no coastline, even where it crosses the sight line.
    add(0, 0, -1);
    add(1, 0, 1);
    land({{10, 100}, {12, 100}, {12, 102}, {99, 0}, {99, 0}, {-1, 0}, {20, 100}, {99, 100}});
    updateSighting(g);
    EXPECT_EQ(seen(1), 1);
    g.ships[1].seen = g.ships[2].seen = 0;
    land({{99, 0}, {-1, 0}, {20, 100}, {22, 100}, {99, 100}});
    updateSighting(g);
    EXPECT_EQ(seen(1), 1);
}

TEST(SegmentsCross, PublishedArithmetic) {
    struct Case {
        const char* what;
        float x1, y1, x2, y2, x3, y3, x4, y4;
        bool cross;
    } cases[] = {
        {"plain crossing", -1, -1, 1, 1, -1, 1, 1, -1, true},
        {"lines meet beyond the edge", -1, -1, 1, 1, 2, 0, 3, -1, false},
        {"sight line touches an outline point", -1, -1, 1, 1, 0, 0, 2, -4, true},
        {"an edge ending on the sight line's end", -1, -1, 1, 1, 1, 1, 2, -4, true},
        {"parallel lines never meet", 0, 0, 2, 2, 0, 1, 2, 3, false},
        {"collinear overlap counts as parallel", 0, 0, 2, 2, 1, 1, 3, 3, false},
        // A vertical edge takes the slope of its rise times 100: the line from (0, 0) rising
        // 1 in 0.01, so a sight line at half height starting 0.001 east of the edge is cut,
        // one starting 0.006 east is not.
        {"vertical edge, substitute slope", 0.001f, 0.5f, 1, 0.5f, 0, 0, 0, 1, true},
        {"vertical edge, passed by", 0.006f, 0.5f, 1, 0.5f, 0, 0, 0, 1, false},
        {"vertical sight line across an edge", 0, -1, 0, 1, -1, 0, 1, 0, true},
        {"two verticals of equal rise", 0, 0, 0, 1, 1, 0, 1, 1, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(segmentsCross(c.x1, c.y1, c.x2, c.y2, c.x3, c.y3, c.x4, c.y4), c.cross) << c.what;
}

TEST_F(Sighting, SightLineTouchingAnOutlinePointIsBlocked) {
    add(0, -1, -1);
    add(1, 1, 1);
    land({{0, 0}, {2, -4}, {3, -4}, {99, 0}});
    updateSighting(g);
    EXPECT_EQ(seen(1), 0);
    EXPECT_EQ(seen(2), 0);
}

TEST_F(Sighting, ReportLinesSideZeroFirstInShipOrder) {
    g.state.graphicsMode = 3;
    platform::setColour(h.con.screen, 12);
    add(1, 0, 0).seen = 1;
    add(0, 0, 0).seen = 2;
    add(1, 0, 0).seen = 2;
    add(0, 0, 0).seen = 1;
    add(0, 0, 0).seen = -1;
    add(1, 0, 0).seen = 0;
    add(1, 0, 0).seen = 1;
    reportSighting(g);
    const auto& d = h.con.screen;
    EXPECT_EQ(platform::trimmedRow(d, 1), "Contact detected by Radar");
    EXPECT_EQ(platform::trimmedRow(d, 2), "Ship4 sighted");
    EXPECT_EQ(platform::trimmedRow(d, 3), "Ship1 sighted");
    EXPECT_EQ(platform::trimmedRow(d, 4), "Contact detected by Radar");
    EXPECT_EQ(platform::trimmedRow(d, 5), "Ship7 sighted");
    EXPECT_EQ(platform::trimmedRow(d, 6), "");
    EXPECT_EQ(platform::cellAt(d, 2, 1).fg, platform::LightGrey) << "normal text colour";
}

}  // namespace
