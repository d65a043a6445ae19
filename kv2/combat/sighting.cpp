// Sighting and radar: who sees whom at the start of every minute, and the sighting reports.
//
// The rule is one pass over all pairs of ships, each sight line tested against every outline
// edge. `reference::updateSighting` does exactly that. `updateSighting` gives the same `seen`
// bit for bit in a fraction of the time: it skips the land test of a pair that could change
// no `seen` even in clear sight; it tests the sight lines of one ship to eight others side by
// side against the stretch of coast that hid those ships before, which settles most pairs
// that land hides; and it tests a sight line not settled so only against the edges whose
// extent meets the sight line's, found through an index of the edges kept in the Game and
// rebuilt whenever the land differs from the land it was built for.
#include "kv2/combat/sighting.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>

#include "common/helpers.h"
#include "platform/basic_io.h"
#include "platform/wide_lanes.h"

namespace kv {

namespace {

// Slope of a segment; a vertical one takes its rise times 100 instead. (The quotient is worked
// out either way, without a branch, so that sight lines side by side can share the steps.)
float slopeOf(float xa, float ya, float xb, float yb) {
    const float rise = yb - ya;
    const float upright = rise * 100.0f;
    const float slope = rise / (xb - xa);
    return xa == xb ? upright : slope;
}

// A value counts as between two ends unless both ends lie on the same side of it.
bool between(float v, float a, float b) { return !((a < v && b < v) || (a > v && b > v)); }

// The crossing test with both slopes worked out (m1 of the sight line, m2 of the edge).
inline bool crossesWithSlopes(float x1, float y1, float x2, float y2, float m1, float x3, float y3, float x4,
                              float y4, float m2) {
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

// Calls `visit` (p, q) for every outline edge: the segments joining consecutive points, where
// the segments into and out of a marker are not edges and the closing edge from an outline's
// last point back to its first blocks nothing. `visit` returns true to stop the walk.
template <typename F>
bool forEachEdge(const LandMap& land, F&& visit) {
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
        if (!isMarker(p) && visit(p, q)) return true;
        k += 1;
    }
    return false;
}

// Sighting of one pair, steps 4 and 5: by eye within the visibility, by radar within the
// radar distance; a visual sighting is never turned into a radar contact.
template <typename Seen>
void sightPair(Seen& aSeen, Seen& bSeen, float aDamage, float aRadar, float bDamage, float bRadar, float d,
               float visibility, float radarRange) {
    if (d < visibility) {
        if (bDamage < 100) aSeen = 1;
        if (aDamage < 100) bSeen = 1;
    }
    if (d < radarRange) {
        if (aDamage < 100 && aRadar > 2 && bSeen == 0) bSeen = 2;
        if (bDamage < 100 && bRadar > 2 && aSeen == 0) aSeen = 2;
    }
}

// ---- The quick pass ----
//
// Why passing over an edge never changes a result. The crossing test compares the meeting
// point (xi, yi) with the extent of each segment in each coordinate in which that segment
// extends. When both segments extend in x and their x extents do not meet, no xi lies within
// both, so the test fails; likewise in y. This holds for any xi that is a number, and the
// arithmetic cannot make xi (or yi) "not a number" when every end is tame: finite, at most
// 2^20 in size, and every coordinate difference either 0 or at least 2^-44 (slopes then stay
// below 2^65 and, for a segment that extends in y, above 2^-65; every product, sum and
// quotient stays finite, and the divisor is a non-zero number). Three more cases:
//  - a level edge (or a single repeated point) has slope 0, so yi is exactly its y: when that
//    lies outside the sight line's extent in y, the sight line's own test fails;
//  - an upright edge's substitute slope keeps a meeting point within its height close to it
//    in x (see uprightReach): a sight line whose x extent misses that reach is not cut;
//  - a single repeated point can cut a sight line anywhere in x: never passed over by x.
// A segment that is not tame is never passed over: it gets the full test.
//
// A ship's position is tame when both coordinates are 0 or between 2^-20 and 2^20 in size:
// two such values differ by 0 or by at least 2^-43 (every value from 2^-20 up is a multiple
// of 2^-43), so the sight line between two tame ships is tame.

constexpr float kTameSize = 1048576.0f;    // 2^20
constexpr float kTameStep = 0x1p-44f;      // 2^-44
constexpr float kTameSmallest = 0x1p-20f;  // 2^-20

bool tameValue(float v) { return std::fabs(v) <= kTameSize; }  // false for NaN too
bool tameStep(float a, float b) {
    const float step = std::fabs(b - a);
    return step == 0 || step >= kTameStep;
}
bool tameSegment(float x1, float y1, float x2, float y2) {
    return tameValue(x1) && tameValue(y1) && tameValue(x2) && tameValue(y2) && tameStep(x1, x2) &&
           tameStep(y1, y2);
}

// How far from an upright edge a sight line can be cut by it. The edge's slope is its rise
// times 100, so a meeting point within the edge's height lies within about 0.01 of it in x:
// from yi = fl(fl(fl(xi - x) * slope) + y3) within the edge's height [lo, hi] follows, with
// u = 2^-24 and h the largest of |lo| and |hi|, |xi - x| <= (1 + 2uh / rise) / (100 (1 - u)^4)
// (and a whisker more where a product becomes tiny). The reach is that bound, rounded out.
void uprightReach(const LandPoint& p, const LandPoint& q, float& lo, float& hi) {
    const double rise = std::fabs(static_cast<double>(q.y) - p.y);
    const double h = std::max(std::fabs(static_cast<double>(p.y)), std::fabs(static_cast<double>(q.y)));
    const double reach = 0.0101 * (1 + 0x1p-22 * h / rise + 0x1p-100) + 0x1p-100;
    constexpr float kDown = -std::numeric_limits<float>::infinity();
    constexpr float kUp = std::numeric_limits<float>::infinity();
    lo = std::nextafter(std::nextafter(static_cast<float>(p.x - reach), kDown), kDown);
    hi = std::nextafter(std::nextafter(static_cast<float>(p.x + reach), kUp), kUp);
}

// The extent of a segment in one coordinate as `between` takes it, for the test side by side:
// its least and greatest end, or not a number for both where the crossing test never fails the
// segment in that coordinate (equal ends, which it does not test, or an end that is not a
// number). `between` is then neither greatest < v nor least > v: for ends that are numbers,
// both ends below v is the greatest below it and both above is the least above it; with a
// bound or v not a number no comparison holds, in `between` or here. (Without a branch.)
void laneExtent(float a, float b, float& lo, float& hi) {
    const bool untested = (a == b) | (a != a) | (b != b);
    constexpr float kNone = std::numeric_limits<float>::quiet_NaN();
    lo = untested ? kNone : std::min(a, b);
    hi = untested ? kNone : std::max(a, b);
}

// The stripe of a tame value: never smaller for a larger value, so that an edge that begins
// before a sight line ends is found among the edges beginning in its stripe or before.
int stripeOf(float v, float origin, float scale) {
    const float c = (v - origin) * scale;
    if (!(c >= 1)) return 0;
    if (c >= kEdgeStripes) return kEdgeStripes - 1;
    return static_cast<int>(c);
}

void buildIndex(const LandMap& land, LandEdgeIndex& t) {
    t = LandEdgeIndex{};
    t.point = land.point;
    t.pointCount = land.pointCount;
    forEachEdge(land, [&](const LandPoint& p, const LandPoint& q) {
        LandEdge& e = t.edge[static_cast<size_t>(t.count)];
        e.x3 = p.x, e.y3 = p.y, e.x4 = q.x, e.y4 = q.y;
        e.slope = slopeOf(p.x, p.y, q.x, q.y);
        e.offset = p.x * e.slope - p.y;
        laneExtent(p.x, q.x, e.lowX, e.highX);
        laneExtent(p.y, q.y, e.lowY, e.highY);
        const bool tame = tameSegment(p.x, p.y, q.x, q.y);
        // Every tame edge may be passed over by y, and by x unless it is a single point.
        e.cullX = tame && (p.x != q.x || p.y != q.y);
        e.cullY = tame;
        if (tame) {
            e.minX = std::min(p.x, q.x), e.maxX = std::max(p.x, q.x);
            e.minY = std::min(p.y, q.y), e.maxY = std::max(p.y, q.y);
            if (p.x == q.x && p.y != q.y) uprightReach(p, q, e.minX, e.maxX);
        }
        t.all.add(t.count);
        if (!e.cullX) t.keepX.add(t.count);
        if (!e.cullY) t.keepY.add(t.count);
        ++t.count;
        return false;
    });
    // The stripes share out the extent of the edges that may be passed over.
    float loX = kTameSize, hiX = -kTameSize, loY = kTameSize, hiY = -kTameSize;
    for (int k = 0; k < t.count; ++k) {
        const LandEdge& e = t.edge[static_cast<size_t>(k)];
        if (e.cullX) loX = std::min(loX, e.minX), hiX = std::max(hiX, e.maxX);
        if (e.cullY) loY = std::min(loY, e.minY), hiY = std::max(hiY, e.maxY);
    }
    t.originX = loX, t.originY = loY;
    t.scaleX = hiX > loX ? static_cast<float>(kEdgeStripes) / (hiX - loX) : 0;
    t.scaleY = hiY > loY ? static_cast<float>(kEdgeStripes) / (hiY - loY) : 0;
    auto at = [](std::array<EdgeSet, kEdgeStripes>& sets, int stripe) -> EdgeSet& {
        return sets[static_cast<size_t>(stripe)];
    };
    for (int k = 0; k < t.count; ++k) {
        const LandEdge& e = t.edge[static_cast<size_t>(k)];
        if (e.cullX) {
            at(t.startsByX, stripeOf(e.minX, t.originX, t.scaleX)).add(k);
            at(t.endsFromX, stripeOf(e.maxX, t.originX, t.scaleX)).add(k);
        }
        if (e.cullY) {
            at(t.startsByY, stripeOf(e.minY, t.originY, t.scaleY)).add(k);
            at(t.endsFromY, stripeOf(e.maxY, t.originY, t.scaleY)).add(k);
        }
    }
    for (int s = 1; s < kEdgeStripes; ++s) {
        at(t.startsByX, s) = at(t.startsByX, s) | at(t.startsByX, s - 1);
        at(t.startsByY, s) = at(t.startsByY, s) | at(t.startsByY, s - 1);
        const int r = kEdgeStripes - 1 - s;
        at(t.endsFromX, r) = at(t.endsFromX, r) | at(t.endsFromX, r + 1);
        at(t.endsFromY, r) = at(t.endsFromY, r) | at(t.endsFromY, r + 1);
    }
}

// The index for the game's land, rebuilt when the land is not the one it was built from.
const LandEdgeIndex& edgeIndex(Game& g) {
    LandEdgeIndex& t = g.landEdges;
    const LandMap& land = g.land;
    const size_t used = static_cast<size_t>(std::clamp(land.pointCount, 0, kMaxLandPoints) + 1);
    if (t.pointCount != land.pointCount ||
        std::memcmp(t.point.data(), land.point.data(), used * sizeof(LandPoint)) != 0)
        buildIndex(land, t);
    return t;
}

bool tameShipValue(float v) { return v == 0 || (std::fabs(v) >= kTameSmallest && std::fabs(v) <= kTameSize); }

// What sighting reads and writes of the ships, coordinate by coordinate so that all the pairs
// of one ship are screened at once, with the stripes of each position in the edge index: ship
// i at [i].
struct SightLanes {
    std::array<float, kMaxShips + 1> x{}, y{}, side{}, flotation{}, damage{}, radar{}, damageFactor{};
    std::array<int32_t, kMaxShips + 1> seen{};
    std::array<uint8_t, kMaxShips + 1> tame{}, stripeX{}, stripeY{};
    // The edge that last hid the ship from another, or -1.
    std::array<int, kMaxShips + 1> lastHidden{};
    // Of the pairs of the ship in hand with ship [j]: whether it may need a land test, and an
    // edge found to cross its sight line, or -1.
    std::array<int32_t, kMaxShips + 1> mayNeed{};
    std::array<int, kMaxShips + 1> hiddenBy{};
};

// ---- Sight lines side by side ----
//
// The sight lines from one ship to up to kFan others, tested together against each edge of a
// stretch of coast. Every lane works the steps of crossesWithSlopes for its sight line and the
// edge: the same single-precision operations on the same values in the same order, each
// rounded alike whether worked alone or beside others, with the edge's own steps (its slope,
// x3 * slope - y3, its extent) worked once when the index is built. So a lane finds a crossing
// exactly where the plain test finds one, and any edge found to cross settles the pair.

constexpr int kFan = 8;
constexpr int kLongestStretch = 32;  // edges at most a fan is tested against

struct SightFan {
    int count = 0;
    std::array<int, kFan> ship{};  // the other ship of each lane
    std::array<float, kFan> x2{}, y2{};
    std::array<int, kFan> hiddenBy{};  // an edge crossing the lane's sight line, or -1
};

// Tests the fan of sight lines from (x1, y1) against the edges first to last - 1.
[[gnu::always_inline]] inline void testFan(const LandEdgeIndex& t, float x1, float y1, SightFan& f, int first,
                                           int last) {
    // Each sight line's slope and x1 * slope, and its extent, as crossesWithSlopes has them.
    std::array<float, kFan> m1{}, x1m1{}, lowX{}, highX{}, lowY{}, highY{};
    for (size_t p = 0; p < kFan; ++p) {
        m1[p] = slopeOf(x1, y1, f.x2[p], f.y2[p]);
        x1m1[p] = x1 * m1[p];
        laneExtent(x1, f.x2[p], lowX[p], highX[p]);
        laneExtent(y1, f.y2[p], lowY[p], highY[p]);
        f.hiddenBy[p] = -1;
    }
    for (int k = first; k < last; ++k) {
        const LandEdge& e = t.edge[static_cast<size_t>(k)];
        const float x3 = e.x3, y3 = e.y3, m2 = e.slope, offset = e.offset;
        const float eLowX = e.lowX, eHighX = e.highX, eLowY = e.lowY, eHighY = e.highY;
        // (Bitwise, so that the lanes have no branch.)
        for (size_t p = 0; p < kFan; ++p) {
            const float xi = (offset - x1m1[p] + y1) / (m2 - m1[p]);
            const float yi = (xi - x3) * m2 + y3;
            const bool cross = (m2 != m1[p]) & !(eHighX < xi) & !(eLowX > xi) & !(eHighY < yi) & !(eLowY > yi) &
                               !(highX[p] < xi) & !(lowX[p] > xi) & !(highY[p] < yi) & !(lowY[p] > yi);
            f.hiddenBy[p] = cross ? k : f.hiddenBy[p];
        }
    }
}

// Tests a fan against the stretch of coast about the edges that last hid its ships (from three
// edges before the first such edge to four after the last), and records what it finds.
[[gnu::always_inline]] inline void settleFan(const LandEdgeIndex& t, SightLanes& s, int i, SightFan& f) {
    int lo = kMaxLandEdges, hi = -1;
    for (int p = 0; p < f.count; ++p) {
        const int h = s.lastHidden[static_cast<size_t>(f.ship[static_cast<size_t>(p)])];
        if (h >= 0) lo = std::min(lo, h), hi = std::max(hi, h);
    }
    if (hi >= 0) {
        // Lanes left over repeat the first sight line.
        for (size_t p = static_cast<size_t>(f.count); p < kFan; ++p) f.x2[p] = f.x2[0], f.y2[p] = f.y2[0];
        const int first = std::max(lo - 3, 0);
        const int last = std::min({hi + 5, t.count, first + kLongestStretch});
        testFan(t, s.x[static_cast<size_t>(i)], s.y[static_cast<size_t>(i)], f, first, last);
        for (size_t p = 0; p < static_cast<size_t>(f.count); ++p)
            s.hiddenBy[static_cast<size_t>(f.ship[p])] = f.hiddenBy[p];
    }
    f.count = 0;
}

// ---- The quick pass ----

// Does an outline edge cross the sight line from ship a to ship b? `hint` is the edge to try
// first, and becomes the edge that blocked: the next sight line mostly crosses the coast close
// by, and the edges are kept in outline order.
bool landBlocksQuick(const LandEdgeIndex& t, const SightLanes& s, size_t a, size_t b, int& hint) {
    const float x1 = s.x[a], y1 = s.y[a], x2 = s.x[b], y2 = s.y[b];
    const float m1 = slopeOf(x1, y1, x2, y2);
    EdgeSet candidates = t.all;
    bool cullX = false, cullY = false;
    float minX = 0, maxX = 0, minY = 0, maxY = 0;
    if (s.tame[a] && s.tame[b]) {
        cullX = x1 != x2;
        cullY = y1 != y2;
        minX = std::min(x1, x2), maxX = std::max(x1, x2);
        minY = std::min(y1, y2), maxY = std::max(y1, y2);
        // The stripes of the sight line's ends bound those of its extent.
        auto at = [](const std::array<EdgeSet, kEdgeStripes>& sets, int stripe) {
            return sets[static_cast<size_t>(stripe)];
        };
        if (cullX)
            candidates = candidates & ((at(t.startsByX, std::max(s.stripeX[a], s.stripeX[b])) &
                                        at(t.endsFromX, std::min(s.stripeX[a], s.stripeX[b]))) |
                                       t.keepX);
        if (cullY)
            candidates = candidates & ((at(t.startsByY, std::max(s.stripeY[a], s.stripeY[b])) &
                                        at(t.endsFromY, std::min(s.stripeY[a], s.stripeY[b]))) |
                                       t.keepY);
    }
    // An edge whose extent misses the sight line's in a coordinate in which both extend is
    // passed over; every other edge gets the full test.
    auto crosses = [&](int k) {
        const LandEdge& e = t.edge[static_cast<size_t>(k)];
        if ((cullX && e.cullX && (e.minX > maxX || e.maxX < minX)) ||
            (cullY && e.cullY && (e.minY > maxY || e.maxY < minY)))
            return false;
        return crossesWithSlopes(x1, y1, x2, y2, m1, e.x3, e.y3, e.x4, e.y4, e.slope);
    };
    // The candidates from the hint to the last, then from the first up to the hint.
    const int first = std::max(hint, 0);
    for (int pass = 0; pass < 2; ++pass) {
        for (int w = 0; w < 2; ++w) {
            const int lo = w * 64;
            uint64_t bits = candidates.bits[w];
            if (first > lo) {
                const int cut = std::min(first - lo, 64);
                const uint64_t before = cut == 64 ? ~uint64_t{0} : (uint64_t{1} << cut) - 1;
                bits = pass == 0 ? bits & ~before : bits & before;
            } else if (pass == 1) {
                bits = 0;
            }
            for (; bits != 0; bits &= bits - 1) {
                const int k = lo + std::countr_zero(bits);
                if (crosses(k)) {
                    hint = k;
                    return true;
                }
            }
        }
    }
    return false;
}

// The least float above v * v: a range d = sqrt(r) below v has r below it (the square root is
// rounded to nearest, so d < v means sqrt(r) < v); for v of no size, or not a number, it lets
// through all pairs or none as the range test does, or more.
float squareAbove(float v) { return std::nextafter(v * v, std::numeric_limits<float>::infinity()); }

// Marks the pairs of ship i with ships i + 1 to n that may need a land test as the seen values
// now stand: enemies afloat that would change a `seen` in clear sight, their ranges compared
// by their squares (eyeSquare and radarSquare from squareAbove), so that a pair left unmarked
// surely needs none. No pair needs one later in the pass that did not now: a `seen` only ever
// becomes 1, or 2 from 0, which turns no test of byEye or byRadar from false to true.
[[gnu::always_inline]] inline void screenPairs(SightLanes& s, int i, int n, float eyeSquare, float radarSquare) {
    const size_t a = static_cast<size_t>(i);
    const float ax = s.x[a], ay = s.y[a], aSide = s.side[a];
    const bool aSees = s.damage[a] < 100, aRadar = aSees && s.radar[a] > 2;
    const bool aSeenByEye = s.seen[a] == 1, aUnseen = s.seen[a] == 0;
    for (size_t b = a + 1; b <= static_cast<size_t>(n); ++b) {
        const float dx = s.x[b] - ax, dy = s.y[b] - ay;
        const float r = dx * dx + dy * dy;
        // (Bitwise, so that the loop has no branch.)
        const bool byEye = (r < eyeSquare) & (((s.damage[b] < 100) & !aSeenByEye) | (aSees & (s.seen[b] != 1)));
        const bool byRadar =
            (r < radarSquare) & ((aRadar & (s.seen[b] == 0)) | ((s.damage[b] < 100) & (s.radar[b] > 2) & aUnseen));
        s.mayNeed[b] = !(s.flotation[b] == 0) & !(s.side[b] == aSide) & (byEye | byRadar);
    }
}

// Every pair in turn, the pairs of each ship screened at once and those that may need the
// land test tried in fans first: the seen values of the ships 1 to n in `s`.
KV_WIDE_LANES void sightPairs(SightLanes& s, int n, float visibility, float radarRange, const LandEdgeIndex* index) {
    const float eyeSquare = squareAbove(visibility), radarSquare = squareAbove(radarRange);
    // Where to look first along the coast for a pair no fan settled: the edge that blocked the
    // last sight line.
    int hint = -1;
    SightFan fan;
    for (int i = 1; i <= n - 1; ++i) {
        const size_t a = static_cast<size_t>(i);
        if (s.flotation[a] == 0) continue;
        screenPairs(s, i, n, eyeSquare, radarSquare);
        // The pairs that may need the land test, in fans: what a fan finds stands whatever the
        // pairs before it change, as land alone decides it.
        const bool land = index && s.damageFactor[a] != 0;
        for (size_t b = a + 1; b <= static_cast<size_t>(n); ++b) {
            s.hiddenBy[b] = -1;
            if (!land || !s.mayNeed[b] || s.damageFactor[b] == 0) continue;
            const size_t p = static_cast<size_t>(fan.count++);
            fan.ship[p] = static_cast<int>(b);
            fan.x2[p] = s.x[b], fan.y2[p] = s.y[b];
            if (fan.count == kFan) settleFan(*index, s, i, fan);
        }
        if (fan.count > 0) settleFan(*index, s, i, fan);

        for (int j = i + 1; j <= n; ++j) {
            const size_t b = static_cast<size_t>(j);
            // Sunk ships and ships of one side were screened out with the pairs that surely
            // need no land test; a pair already both seen takes no part either.
            if (!s.mayNeed[b]) continue;
            if (s.seen[a] == 1 && s.seen[b] == 1) continue;
            const float d = rangeOf(s.x[b] - s.x[a], s.y[b] - s.y[a]);
            // A pair that would change no `seen` even in clear sight needs no land test.
            const bool byEye = d < visibility && ((s.damage[b] < 100 && s.seen[a] != 1) ||
                                                  (s.damage[a] < 100 && s.seen[b] != 1));
            const bool byRadar = d < radarRange && ((s.damage[a] < 100 && s.radar[a] > 2 && s.seen[b] == 0) ||
                                                    (s.damage[b] < 100 && s.radar[b] > 2 && s.seen[a] == 0));
            if (!byEye && !byRadar) continue;
            if (land && s.damageFactor[b] != 0) {
                if (s.hiddenBy[b] >= 0) {
                    s.lastHidden[a] = s.lastHidden[b] = s.hiddenBy[b];
                    continue;
                }
                if (landBlocksQuick(*index, s, a, b, hint)) {
                    s.lastHidden[a] = s.lastHidden[b] = hint;
                    continue;
                }
            }
            sightPair(s.seen[a], s.seen[b], s.damage[a], s.radar[a], s.damage[b], s.radar[b], d, visibility,
                      radarRange);
        }
    }
}

}  // namespace

bool segmentsCross(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4) {
    const float m2 = slopeOf(x3, y3, x4, y4);
    const float m1 = slopeOf(x1, y1, x2, y2);
    return crossesWithSlopes(x1, y1, x2, y2, m1, x3, y3, x4, y4, m2);
}

void updateSighting(Game& g) {
    const int n = std::min(g.ships.count, kMaxShips);
    if (n < 2) return;
    const LandEdgeIndex* index = g.land.pointCount >= 2 ? &edgeIndex(g) : nullptr;
    SightLanes s;
    for (int i = 1; i <= n; ++i) {
        const Ship& sh = g.ships[i];
        const size_t k = static_cast<size_t>(i);
        s.x[k] = sh.x, s.y[k] = sh.y, s.side[k] = sh.side, s.flotation[k] = sh.flotation;
        s.damage[k] = sh.damage, s.radar[k] = sh.radar, s.damageFactor[k] = sh.damageFactor;
        s.seen[k] = sh.seen;
        s.tame[k] = tameShipValue(sh.x) && tameShipValue(sh.y);
        if (index && s.tame[k]) {
            s.stripeX[k] = static_cast<uint8_t>(stripeOf(sh.x, index->originX, index->scaleX));
            s.stripeY[k] = static_cast<uint8_t>(stripeOf(sh.y, index->originY, index->scaleY));
        }
        s.lastHidden[k] = -1;
    }
    sightPairs(s, n, g.state.visibility, g.state.sightingLimit, index);
    for (int i = 1; i <= n; ++i) g.ships[i].seen = static_cast<int16_t>(s.seen[static_cast<size_t>(i)]);
}

namespace reference {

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
            // sees through it. Every outline edge is tested until one crosses.
            if (land && a.damageFactor != 0 && b.damageFactor != 0 &&
                forEachEdge(g.land, [&](const LandPoint& p, const LandPoint& q) {
                    return segmentsCross(a.x, a.y, b.x, b.y, p.x, p.y, q.x, q.y);
                }))
                continue;
            sightPair(a.seen, b.seen, a.damage, a.radar, b.damage, b.radar, d, visibility, radarRange);
        }
    }
}

}  // namespace reference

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
