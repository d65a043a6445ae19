// Sighting and radar: who sees whom at the start of every minute, and the sighting reports.
#include "kv2/combat/sighting.h"

#include <algorithm>

#include "common/helpers.h"
#include "platform/basic_io.h"

namespace kv {

namespace {

// Slope of a segment; a vertical one takes its rise times 100 instead.
float slopeOf(float xa, float ya, float xb, float yb) {
    if (xa == xb) return (yb - ya) * 100.0f;
    return (yb - ya) / (xb - xa);
}

// A value counts as between two ends unless both ends lie on the same side of it.
bool between(float v, float a, float b) { return !((a < v && b < v) || (a > v && b > v)); }

// Does an outline edge cross the sight line from (x1, y1) to (x2, y2)? The edges join
// consecutive points of an outline; the segments into and out of a marker are not edges, and
// the closing edge from an outline's last point back to its first blocks nothing.
bool landBlocks(const LandMap& land, float x1, float y1, float x2, float y2) {
    const int count = std::min(land.pointCount, kMaxLandPoints);
    int k = 1;
    while (k + 1 <= count) {
        const LandPoint& p = land.point[static_cast<size_t>(k)];
        const LandPoint& q = land.point[static_cast<size_t>(k + 1)];
        if (isMarker(q)) {
            k += 2;
            continue;
        }
        // A marker is never the start of an edge either (two markers in a row, or a marker
        // first): the segment from it to the next point is no coastline.
        if (!isMarker(p) && segmentsCross(x1, y1, x2, y2, p.x, p.y, q.x, q.y)) return true;
        k += 1;
    }
    return false;
}

}  // namespace

bool segmentsCross(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4) {
    const float m2 = slopeOf(x3, y3, x4, y4);
    const float m1 = slopeOf(x1, y1, x2, y2);
    // Parallel lines (or two vertical ones with the same substitute slope) never meet.
    if (m1 == m2) return false;
    const float xi = (x3 * m2 - y3 - x1 * m1 + y1) / (m2 - m1);
    const float yi = (xi - x3) * m2 + y3;
    // The meeting point must lie within both segments, coordinate by coordinate; a coordinate
    // in which a segment does not extend is not tested.
    if (x3 != x4 && !between(xi, x3, x4)) return false;
    if (y3 != y4 && !between(yi, y3, y4)) return false;
    if (x1 != x2 && !between(xi, x1, x2)) return false;
    if (y1 != y2 && !between(yi, y1, y2)) return false;
    return true;
}

void updateSighting(Game& g) {
    const int n = std::min(g.ships.count, kMaxShips);
    const float visibility = g.state.visibility;
    const float radarRange = g.state.sightingLimit;
    const bool land = g.land.pointCount >= 2;
    for (int i = 1; i <= n - 1; ++i) {
        for (int j = i + 1; j <= n; ++j) {
            Ship& a = g.ships[i];
            Ship& b = g.ships[j];
            // Sunk ships and ships of one side take no part; nor does a pair already both seen.
            if (a.flotation == 0 || b.flotation == 0 || a.side == b.side) continue;
            if (a.seen == 1 && b.seen == 1) continue;
            const float d = rangeOf(b.x - a.x, b.y - a.y);
            if (d > visibility && d > radarRange) continue;
            // Land between them blocks both eye and radar; a ship without a damage factor
            // sees through it.
            if (land && a.damageFactor != 0 && b.damageFactor != 0 && landBlocks(g.land, a.x, a.y, b.x, b.y))
                continue;
            // By eye: a ship is seen when an operational enemy is within visibility of it.
            if (d < visibility) {
                if (b.damage < 100) a.seen = 1;
                if (a.damage < 100) b.seen = 1;
            }
            // By radar: an operational ship with search radar finds an enemy within the radar
            // distance; a visual sighting is never turned into a radar contact.
            if (d < radarRange) {
                if (a.damage < 100 && a.radar > 2 && b.seen == 0) b.seen = 2;
                if (b.damage < 100 && b.radar > 2 && a.seen == 0) a.seen = 2;
            }
        }
    }
}

void reportSighting(Game& g) {
    const int n = std::min(g.ships.count, kMaxShips);
    gameColour(g, 7);
    for (int side = 0; side <= 1; ++side) {
        for (int t = 1; t <= n; ++t) {
            const Ship& s = g.ships[t];
            if (s.side != static_cast<float>(side)) continue;
            if (s.seen == 1) platform::printLine(g.con, s.name + " sighted");
            else if (s.seen == 2) platform::printLine(g.con, "Contact detected by Radar");
        }
    }
}

}  // namespace kv
