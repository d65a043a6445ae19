// Benchmarks of one game minute's phases on a full 80-ship scenario, and of sighting alone.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "common/helpers.h"
#include "kv2/combat/sighting.h"
#include "kv2/combat/torpedo_runs.h"
#include "kv2/handling/movement.h"
#include "platform/headless/headless.h"

namespace {

struct Fixture {
    platform::HeadlessConsole h;
    platform::UniformRandom rng{42};
    std::unique_ptr<kv::Game> game = std::make_unique<kv::Game>(h.con, rng);
};

// 80 ships, 40 a side, in two lines 6 miles apart: every enemy pair is beyond a visibility of
// 5 miles and within a radar distance of 12. Every fifth ship leads the four after it.
void placeFleets(kv::Game& g) {
    g.state.visibility = 5;
    g.state.sightingLimit = 12;
    g.ships.count = kv::kMaxShips;
    for (int i = 1; i <= kv::kMaxShips; ++i) {
        kv::Ship& s = g.ships[i];
        const int side = (i - 1) % 2;
        const int rank = (i - 1) / 2;
        s.name = "Ship " + std::to_string(i);
        s.side = static_cast<float>(side);
        s.x = side == 0 ? 0.0f : 6.0f;
        s.y = static_cast<float>(rank) * 0.18f;
        s.flotation = 400;  // afloat, not aground
        s.damageFactor = 1;
        s.radar = (i % 3 == 0) ? 4.0f : 0.0f;
        s.maxSpeed = 30;
        s.maxTurn = 30;
        s.course = s.orderedCourse = side == 0 ? 0.0f : 180.0f;
        s.speed = s.orderedSpeed = 20;
        s.leader = (rank % 5 == 0) ? int16_t{0} : static_cast<int16_t>(i - 2);
        s.followDistance = 0.25f;
    }
}

// 100 land points: ten outlines of nine points and a marker, all well east of both fleets, so
// that no edge crosses a sight line.
void placeLand(kv::Game& g) {
    int k = 0;
    for (int outline = 0; outline < 10; ++outline) {
        const float cx = 20.0f + 5.0f * static_cast<float>(outline);
        for (int p = 0; p < 9; ++p) {
            const float a = 40.0f * static_cast<float>(p);
            g.land.point[static_cast<size_t>(++k)] = {cx + 2.0f * kv::sinDeg(a), 3.0f + 2.0f * kv::cosDeg(a)};
        }
        g.land.point[static_cast<size_t>(++k)] = {99, 0};
    }
    g.land.pointCount = k;
}

void clearSeen(kv::Game& g) {
    for (int i = 1; i <= g.ships.count; ++i) g.ships[i].seen = 0;
}

// One minute: sighting, the reports, movement and the torpedo runs. The ships are given
// orders to keep turning, so they circle in place minute after minute.
void BM_GameMinute(benchmark::State& state) {
    Fixture f;
    kv::Game& g = *f.game;
    placeFleets(g);
    placeLand(g);
    for (auto _ : state) {
        clearSeen(g);
        kv::updateSighting(g);
        kv::reportSighting(g);
        for (int i = 1; i <= g.ships.count; ++i) {
            kv::Ship& s = g.ships[i];
            s.moved = 0;
            s.orderedCourse = kv::normalizeAngle(s.course + 20);
        }
        kv::movementPhase(g);
        g.state.torpedoesRunning = 0;
        kv::runTorpedoes(g);
        benchmark::DoNotOptimize(g.ships[1].x);
    }
}
BENCHMARK(BM_GameMinute);

// Sighting in its worst case: every enemy pair within radar range but beyond visibility, so no
// pair is skipped as both seen, and every sight line is tested against all land edges.
void BM_SightingWorstCase(benchmark::State& state) {
    Fixture f;
    kv::Game& g = *f.game;
    placeFleets(g);
    placeLand(g);
    for (auto _ : state) {
        clearSeen(g);
        kv::updateSighting(g);
        benchmark::DoNotOptimize(g.ships[2].seen);
    }
}
BENCHMARK(BM_SightingWorstCase);

}  // namespace

BENCHMARK_MAIN();
