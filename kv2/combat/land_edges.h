// The outline edges of the land laid out for fast sight-line tests: each edge with its slope,
// extent and the parts of the crossing test that are the edge's own, and for stripes of the
// land's extent the edges that reach into each stripe. The game keeps one; sighting rebuilds it
// whenever the land is not the land it was built from.
#pragma once

#include <array>
#include <cstdint>

#include "common/land.h"

namespace kv {

// Up to 128 outline edges, one bit each.
struct EdgeSet {
    uint64_t bits[2] = {0, 0};
    void add(int e) { bits[e >> 6] |= uint64_t{1} << (e & 63); }
    EdgeSet operator&(const EdgeSet& o) const { return {{bits[0] & o.bits[0], bits[1] & o.bits[1]}}; }
    EdgeSet operator|(const EdgeSet& o) const { return {{bits[0] | o.bits[0], bits[1] | o.bits[1]}}; }
};

constexpr int kMaxLandEdges = kMaxLandPoints - 1;
constexpr int kEdgeStripes = 32;  // stripes of the index in each coordinate
static_assert(kMaxLandEdges <= 128, "every edge has a bit");

struct LandEdge {
    float x3 = 0, y3 = 0, x4 = 0, y4 = 0;  // its two ends, in outline order
    float slope = 0;                       // as the crossing test works it out
    float offset = 0;                      // x3 * slope - y3, as the crossing test works it out
    // Its least and greatest x and y as the crossing test's `between` takes them (both not a
    // number where the test never fails it in that coordinate).
    float lowX = 0, highX = 0, lowY = 0, highY = 0;
    float minX = 0, maxX = 0, minY = 0, maxY = 0;  // its extent for passing it over
    bool cullX = false, cullY = false;             // may be passed over by extent in x, in y
};

struct LandEdgeIndex {
    // The land this index was built from; pointCount -1 before the first build.
    std::array<LandPoint, kMaxLandPoints + 1> point{};
    int pointCount = -1;

    int count = 0;
    std::array<LandEdge, kMaxLandEdges> edge{};
    float originX = 0, scaleX = 0, originY = 0, scaleY = 0;
    EdgeSet all, keepX, keepY;  // every edge; the edges never passed over by x; by y
    // Per stripe: the edges beginning in it or before, and those ending in it or after.
    std::array<EdgeSet, kEdgeStripes> startsByX{}, endsFromX{}, startsByY{}, endsFromY{};
};

}  // namespace kv
