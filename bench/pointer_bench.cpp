// Speed of the pointer where it moves most: over a menu (the key under it
// shown in reverse, then put back) and over the freehand editor (the cursor
// following it, with the editor's read-outs). Each event is handled as the
// program handles it at a key read, through the console layer.
#include <benchmark/benchmark.h>

#include <string>
#include <utility>

#include "base/layout.h"
#include "bench_support.h"
#include "function/arbitrary.h"
#include "platform/backends/keyscript.h"
#include "platform/graphics/console.h"
#include "screen/menu_box.h"

namespace {

constexpr int kMoves = 1000;

void keys(const std::string& script) {
    fwk::KeyScript tokens;
    std::string error;
    tokens.append(script, error);
    fwk::console_set_script(std::move(tokens));
}

const menu_line kMainLines[] = {
    {1, "           Main Menu             "}, {2, "---------------------------------"},
    {4, "D - Define Functions x and h "},     {6, "H - Define Horizontal Axis "},
    {8, "E - Execute Convolution"},           {10, "C - Clear This Window From Screen"},
    {12, "G - Show General Information"},     {14, "Q - Quit Faltwerk"},
};

// kMoves moves over the main menu, each from one line to the next (the
// reversed key moves every time), then a key.
void BM_PointerOverMenu(benchmark::State& state) {
    start_headless();
    use_page_zero();
    draw_menu_lines(1, kMainLines);
    menu_text_style();
    std::string script;
    for (int k = 0; k < kMoves; ++k) {
        const int row = 4 + 2 * (k % 6);
        script += "<move 250 " + std::to_string(menu_row_y(row)) + ">";
    }
    script += "<move 5 5>x";
    for (auto _ : state) {
        keys(script);
        benchmark::DoNotOptimize(menu_getkey(kMainLines));
    }
    state.counters["per_event"] = benchmark::Counter(
        kMoves, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PointerOverMenu)->Unit(benchmark::kMillisecond);

// One editor session per iteration: kMoves moves of the pointer over window
// 1, each after one blink of the cursor, so that each is drawn, and Escape.
void BM_PointerOverEditor(benchmark::State& state) {
    start_headless();
    std::string script = "x";
    for (int k = 0; k < kMoves; ++k)
        script += "<poll 1><move " + std::to_string(100 + k % 400) + " " +
                  std::to_string(10 + k % 80) + ">";
    script += "<poll 1><esc>";
    for (auto _ : state) {
        keys(script);
        draw_arbitrary();
    }
    state.counters["per_event"] = benchmark::Counter(
        kMoves, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PointerOverEditor)->Unit(benchmark::kMillisecond);

}  // namespace
