// Benchmarks of the tactical map: one redraw of an 80-ship scenario with full land (100 land
// points, 50 shoals) on each adapter, and the bytes the terminal frontend sends to show it.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>

#include "common/helpers.h"
#include "kv2/kv2proc/tactical_map.h"
#include "platform/headless/headless.h"
#include "platform/screen.h"
#include "platform/terminal/capture.h"
#include "platform/terminal/terminal.h"

namespace {

platform::ScreenMode modeFor(int kind) {
    switch (kind) {
        case 1: return platform::ScreenMode::Cga2;
        case 3: return platform::ScreenMode::Vga16;
        case 4: return platform::ScreenMode::Herc;
        default: return platform::ScreenMode::Ega16;
    }
}

// 80 ships, 40 a side, spread over the map around ship 1, all sighted; ten islands of nine
// points and a marker (100 points), each with five shoals inside it (50); a few torpedoes.
void buildScenario(kv::Game& g, int kind) {
    g.state.graphicsMode = static_cast<float>(kind);
    g.state.mapScale = 10;
    g.state.vsComputer = 1;
    g.state.currentShip = 1;
    g.ships.count = kv::kMaxShips;
    for (int i = 1; i <= kv::kMaxShips; ++i) {
        kv::Ship& s = g.ships[i];
        s.name = std::string(1, static_cast<char>('A' + (i - 1) % 26)) + "ship";
        s.side = static_cast<float>((i - 1) % 2);
        s.x = 50 + static_cast<float>((i * 37) % 17) - 8;
        s.y = 50 + static_cast<float>((i * 53) % 17) - 8;
        s.seen = static_cast<int16_t>(i % 5 == 0 ? 2 : 1);
        s.flotation = 400;
        s.course = static_cast<float>((i * 45) % 360);
        s.speed = 20;
    }
    g.ships[1].x = 50;
    g.ships[1].y = 50;
    int k = 0, shoals = 0;
    for (int island = 0; island < 10; ++island) {
        const float cx = 42 + 4.0f * static_cast<float>(island % 5), cy = 45 + 8.0f * static_cast<float>(island / 5);
        for (int p = 0; p < 9; ++p) {
            const float a = 40.0f * static_cast<float>(p);
            g.land.point[static_cast<size_t>(++k)] = {cx + 1.5f * kv::sinDeg(a), cy + 1.5f * kv::cosDeg(a)};
        }
        g.land.point[static_cast<size_t>(++k)] = {99, 0};
        for (int s = 0; s < 5; ++s)
            g.land.shoal[static_cast<size_t>(++shoals)] = {cx + 0.2f * static_cast<float>(s - 2), cy, 4};
    }
    g.land.pointCount = k;
    g.land.shoalCount = shoals;
    for (int t = 1; t <= 10; ++t) {
        kv::TorpedoRun& r = g.torpedoes[static_cast<size_t>(t)];
        r.countDiameter = 4.21f;
        r.runX = 45 + static_cast<float>(t);
        r.runY = 52;
        r.runSpeed = 36;
        r.runCourse = static_cast<float>(t * 30);
        r.runTarget = static_cast<float>(1 + t % 2);
        r.wakesSighted = 1;
    }
}

// Moves every ship a little, as a minute of play does, so that each redraw differs.
void steam(kv::Game& g) {
    for (int i = 1; i <= g.ships.count; ++i) {
        kv::Ship& s = g.ships[i];
        s.x += 0.05f * kv::sinDeg(s.course);
        s.y += 0.05f * kv::cosDeg(s.course);
        if (s.x > 60 || s.x < 40 || s.y > 60 || s.y < 40) s.course = kv::normalizeAngle(s.course + 180);
    }
}

// Time of one redraw: the frame and the whole map, on the adapter given as the argument.
void BM_MapRedraw(benchmark::State& state) {
    const int kind = static_cast<int>(state.range(0));
    platform::HeadlessConsole h;
    platform::UniformRandom rng{7};
    auto game = std::make_unique<kv::Game>(h.con, rng);
    kv::Game& g = *game;
    buildScenario(g, kind);
    platform::setMode(h.con.screen, modeFor(kind));
    for (auto _ : state) {
        steam(g);
        platform::clearScreen(h.con.screen);
        kv::drawMapFrame(g);
        kv::drawMap(g);
        benchmark::DoNotOptimize(h.con.screen.pixels.data());
    }
    state.SetLabel(kind == 1 ? "CGA" : kind == 2 ? "EGA" : kind == 3 ? "VGA" : "Hercules");
}
BENCHMARK(BM_MapRedraw)->Arg(1)->Arg(2)->Arg(3)->Arg(4);

// A redraw presented by the terminal frontend (xterm-256color, as large as the mode needs):
// the counter "bytes" is what it writes per redraw, after the first full picture.
void BM_MapRedrawPresented(benchmark::State& state) {
    const int kind = static_cast<int>(state.range(0));
    int keys[2];
    if (::pipe(keys) != 0) throw std::runtime_error("pipe");
    std::FILE* in = ::fdopen(keys[0], "r");
    platform::prepareUnicodeLocale();
    platform::OutputCapture output;
    {
        platform::TerminalFrontend frontend(in, output.file(), "xterm-256color");
        platform::Console con(frontend);
        platform::UniformRandom rng{7};
        auto game = std::make_unique<kv::Game>(con, rng);
        kv::Game& g = *game;
        buildScenario(g, kind);
        platform::setMode(con.screen, modeFor(kind));
        frontend.resize(con.screen.rows, con.screen.cols);
        kv::drawMapFrame(g);
        kv::drawMap(g);
        frontend.present(con.screen);
        output.take();
        double bytes = 0;
        for (auto _ : state) {
            steam(g);
            kv::drawMap(g);
            frontend.present(con.screen);
            bytes += static_cast<double>(output.take().size());
        }
        state.counters["bytes"] = benchmark::Counter(bytes, benchmark::Counter::kAvgIterations);
    }
    std::fclose(in);
    ::close(keys[1]);
    state.SetLabel(kind == 1 ? "CGA" : kind == 2 ? "EGA" : kind == 3 ? "VGA" : "Hercules");
}
BENCHMARK(BM_MapRedrawPresented)->Arg(1)->Arg(2)->Arg(3);

}  // namespace

BENCHMARK_MAIN();
