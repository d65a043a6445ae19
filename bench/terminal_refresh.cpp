// Bytes the terminal frontend sends for one refresh: after one changed cell and after a
// full-screen change, against a naive full repaint of every cell; and the time to build the
// terminal picture of a graphics screen.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

#include "platform/console.h"
#include "platform/screen.h"
#include "platform/terminal/capture.h"
#include "platform/terminal/compose.h"
#include "platform/terminal/terminal.h"

namespace {

using namespace platform;

// A frontend writing into a capture, on an 80 x 25 xterm, with a busy coloured screen.
struct Bench {
    Bench() {
        prepareUnicodeLocale();
        in = std::fopen("/dev/null", "r");
        frontend = std::make_unique<TerminalFrontend>(in, out.file(), "xterm-256color");
        frontend->resize(25, 80);
        con = std::make_unique<Console>(*frontend);
        fill('A');
        refresh();
    }
    ~Bench() {
        con.reset();
        frontend.reset();
        std::fclose(in);
    }
    // Every cell a character in one of several colours, as on a busy status screen.
    void fill(char base) {
        Display& d = con->screen;
        for (int r = 1; r <= 25; ++r) {
            locate(d, r, 1);
            for (int c = 1; c <= 80; ++c) {
                setColour(d, static_cast<uint8_t>(1 + (r + c / 8) % 15));
                if (r == 25 && c == 80) break;
                print(d, std::string(1, static_cast<char>(base + (r * 80 + c) % 26)));
            }
        }
    }
    size_t refresh() {
        frontend->present(con->screen);
        return out.take().size();
    }
    size_t naiveRepaint() {
        frontend->forceRepaint();
        return refresh();
    }

    std::FILE* in = nullptr;
    OutputCapture out;
    std::unique_ptr<TerminalFrontend> frontend;
    std::unique_ptr<Console> con;
};

void BM_RefreshOneChangedCell(benchmark::State& state) {
    Bench b;
    double naive = static_cast<double>(b.naiveRepaint());
    double bytes = 0;
    char ch = 'a';
    for (auto _ : state) {
        locate(b.con->screen, 12, 40);
        print(b.con->screen, std::string(1, ch));
        ch = ch == 'z' ? 'a' : static_cast<char>(ch + 1);
        bytes += static_cast<double>(b.refresh());
    }
    state.counters["bytes"] = benchmark::Counter(bytes, benchmark::Counter::kAvgIterations);
    state.counters["naiveBytes"] = naive;
}
BENCHMARK(BM_RefreshOneChangedCell);

void BM_RefreshFullScreenChange(benchmark::State& state) {
    Bench b;
    double naive = static_cast<double>(b.naiveRepaint());
    double bytes = 0;
    bool flip = false;
    for (auto _ : state) {
        b.fill(flip ? 'A' : 'a');
        flip = !flip;
        bytes += static_cast<double>(b.refresh());
    }
    state.counters["bytes"] = benchmark::Counter(bytes, benchmark::Counter::kAvgIterations);
    state.counters["naiveBytes"] = naive;
}
BENCHMARK(BM_RefreshFullScreenChange);

void BM_NaiveFullRepaint(benchmark::State& state) {
    Bench b;
    double bytes = 0;
    for (auto _ : state) bytes += static_cast<double>(b.naiveRepaint());
    state.counters["bytes"] = benchmark::Counter(bytes, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_NaiveFullRepaint);

// Building the braille picture of a full 640 x 480 screen of lines and land.
void BM_ComposeVgaFrame(benchmark::State& state) {
    Display d;
    setMode(d, ScreenMode::Vga16);
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x)
            d.pixels[static_cast<size_t>(y) * 640 + x] =
                static_cast<uint8_t>(x < 200 ? Green : (x + y) % 7 == 0 ? White : Black);
    Frame f;
    for (auto _ : state) {
        composeFrame(d, f);
        benchmark::DoNotOptimize(f.cells.data());
    }
}
BENCHMARK(BM_ComposeVgaFrame);

}  // namespace

BENCHMARK_MAIN();
