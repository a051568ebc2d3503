// Speed of the convolution's scaling pass in its worst case: two sincs that
// are non-zero over the whole range, so every result index multiplies the
// full overlap of 1280 samples each.
#include <benchmark/benchmark.h>

#include <cmath>

#include "base/menu_state.h"
#include "base/records.h"
#include "bench_support.h"
#include "convolve/core.h"
#include "function/forms.h"
#include "platform/graphics/graphics.h"
#include "shapes/builders.h"

namespace {

bool count_index(void* ctx) {
    // What the run does between indices, less the drawing: a counter.
    ++*static_cast<int*>(ctx);
    return true;
}

void BM_ScalingPassTwoSincs(benchmark::State& state) {
    start_headless();
    store_shape(st, sinc_shape(0.75, 0.1, 0.1));
    store_shape(sl, sinc_shape(0.9, -0.05, 0.25));
    hi_to_low(QV_X);
    hi_to_low(QV_H);
    sample_functions();
    conv_bounds b;
    support_bounds(b);
    state.counters["x_vertices"] = st.vertices;
    state.counters["x_support"] = b.st_far_right_value - b.st_far_left_value + 1;
    state.counters["h_support"] = b.sl_far_right_value - b.sl_far_left_value + 1;
    int indices = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(scaling_pass(b, count_index, &indices));
        benchmark::DoNotOptimize(m_scale);
        benchmark::DoNotOptimize(c_scale);
    }
}
BENCHMARK(BM_ScalingPassTwoSincs)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(15)
    ->ReportAggregatesOnly(true);

}  // namespace
