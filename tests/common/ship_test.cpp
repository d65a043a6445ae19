// The ship record: rescaling an entry's totals when its ship count changes, the magazine mark.
#include "common/ship.h"

#include <gtest/gtest.h>

using namespace kv;

TEST(Ship, ChangingTheShipCountRescalesTheTotals) {
    struct Case {
        float from, to, turrets, expected;
    } cases[] = {
        {2, 3, 4, 6},    // 4 x 3 / 2 = 6
        {3, 2, 4, 3},    // 2.67 + 0.5 rounded down
        {2, 1, 3, 2},    // 1.5 + 0.5
        {2, 1, -3, -1},  // -1.5 + 0.5 = -1: one turret, still marked
        {3, 2, 6, 4},    // exactly 4, not 3.99...
        {7, 3, 7, 3},
    };
    for (const Case& c : cases) {
        Ship s;
        s.shipCount = c.from;
        s.group(Stbd).turrets = c.turrets;
        rescaleShipCount(s, c.to);
        EXPECT_EQ(s.group(Stbd).turrets, c.expected) << c.from << " -> " << c.to << " with " << c.turrets;
        EXPECT_EQ(s.shipCount, c.to);
    }
}

TEST(Ship, RescalingTouchesOnlyTheTotals) {
    Ship s;
    s.shipCount = 4;
    s.flotation = 1000;
    s.group(Fwd).ammo = 30001;
    s.group(Fwd).effectiveTurrets = 8;
    s.group(Fwd).gunsPerTurret = 2;
    s.torpedoes.torpedoMounts = 4;
    s.torpedoes.torpedoesLoaded = 16;
    s.torpedoes.reloads = 6;
    s.torpedoes.highEndurance = 9;  // slot 11 is not rescaled
    s.torpedoes.tubesPerMount = 4;
    rescaleShipCount(s, 3);
    EXPECT_EQ(s.flotation, 750);
    EXPECT_EQ(s.group(Fwd).ammo, 22501);  // 22500.75 + 0.5 rounded down
    EXPECT_EQ(s.group(Fwd).effectiveTurrets, 6);
    EXPECT_EQ(s.group(Fwd).gunsPerTurret, 2);
    EXPECT_EQ(s.torpedoes.torpedoMounts, 3);
    EXPECT_EQ(s.torpedoes.torpedoesLoaded, 12);
    EXPECT_EQ(s.torpedoes.reloads, 5);  // 4.5 + 0.5
    EXPECT_EQ(s.torpedoes.highEndurance, 9);
    EXPECT_EQ(s.torpedoes.tubesPerMount, 4);

    // Ammunition beyond what the field holds is clamped, never wrapped.
    s.group(Fwd).ammo = 30000;
    s.shipCount = 1;
    rescaleShipCount(s, 2);
    EXPECT_EQ(s.group(Fwd).ammo, 32767);

    // An entry of no ships has no totals to scale from: they stay as they are.
    Ship none;
    none.shipCount = 0;
    none.group(Aft).turrets = 2;
    rescaleShipCount(none, 3);
    EXPECT_EQ(none.group(Aft).turrets, 2);
    EXPECT_EQ(none.shipCount, 3);
}

TEST(Ship, MagazineMarkAndTurretLosses) {
    GunGroup g;
    g.turrets = -3;
    EXPECT_TRUE(magazineVulnerable(g));
    EXPECT_EQ(turretCount(g), 3);
    loseTurret(g);
    EXPECT_EQ(g.turrets, -2);
    g.turrets = 1;
    loseTurret(g);
    loseTurret(g);
    EXPECT_EQ(g.turrets, 0);
    EXPECT_FALSE(magazineVulnerable(g));
}
