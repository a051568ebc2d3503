// Speed of --cases: the whole sheet (worked out and written as text) for a
// rectangle with a triangle and for the default exponential with the default
// rectangle, and y(t) with the limits of the integral at one t for two
// functions of 1300 vertices.
#include <benchmark/benchmark.h>

#include <string>

#include "base/records.h"
#include "bench_support.h"
#include "convolve/cases.h"
#include "convolve/cases_export.h"
#include "convolve/cases_text.h"
#include "convolve/exact.h"
#include "convolve/exact_record.h"
#include "shapes/builders.h"

namespace {

void whole_sheet(benchmark::State& state, const exact::function& x, const exact::function& h) {
    const auto format = static_cast<cases::format>(state.range(0));
    std::string text;
    cases::sheet s;
    for (auto _ : state) {
        if (cases::work_out(x, h, s, kSheetPieceLimit) != cases::outcome::done ||
            !cases::write_sheet(s, format, 't', text))
            state.SkipWithError("no sheet");
        benchmark::DoNotOptimize(text.data());
    }
    state.counters["pieces_of_y"] = static_cast<double>(s.cases.size());
    state.counters["bytes"] = static_cast<double>(text.size());
}

void BM_SheetRectangleTriangle(benchmark::State& state) {
    exact::function x, h;
    x.vertices = {{-2, 0}, {-0.5, 0}, {-0.5, 1}, {0.5, 1}, {0.5, 0}, {2, 0}};
    h.vertices = {{-2, 0}, {-0.5, 0}, {0, 1}, {0.5, 0}, {2, 0}};
    whole_sheet(state, x, h);
}

// The shapes with the values their menus offer, tidied as they are made.
void BM_SheetExponentialRectangle(benchmark::State& state) {
    start_headless();
    store_shape(st, rectangle_shape(0.5, 0.4, 0.7));
    store_shape(sl, exponential_shape(1.0, -2.0, 0.0, 1.0, 0.0));
    state.counters["h_vertices"] = sl.vertices;
    whole_sheet(state, exact_function(st), exact_function(sl));
}

void BM_YAndLimitsAtOneT(benchmark::State& state) {
    // Zigzags of 1300 vertices over the whole range, one a little narrower:
    // every segment of one overlaps about a thousand of the other at t = 0.3.
    exact::function x, h;
    for (int k = 0; k < 1300; ++k) {
        x.vertices.push_back({-2 + 4.0 * k / 1299, k % 2 ? 0.5 : -0.5});
        h.vertices.push_back({-2 + 3.999 * k / 1299, k % 3 ? 0.25 : -0.75});
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(exact::y_at(x, h, 0.3));
        benchmark::DoNotOptimize(exact::integral_limits(x, h, 0.3));
    }
}

// Arguments: 0 Markdown, 1 LaTeX, 2 CSV (cases::format).
BENCHMARK(BM_SheetRectangleTriangle)
    ->DenseRange(0, 2)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(15)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_SheetExponentialRectangle)
    ->DenseRange(0, 2)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(15)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_YAndLimitsAtOneT)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(15)
    ->ReportAggregatesOnly(true);

}  // namespace
