// Speed of the convolution run's slide: one step at each display level for
// two sincs of 1280 vertices at full overlap (the most products a step can
// form), and a whole run from the first prompt to the final screen with the
// pacing on the virtual clock, so only the computing and drawing count.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "base/layout.h"
#include "base/menu_state.h"
#include "base/records.h"
#include "bench_support.h"
#include "convolve/convolve.h"
#include "convolve/core.h"
#include "convolve/levels.h"
#include "convolve/slide.h"
#include "convolve/slide_loop.h"
#include "convolve/step.h"
#include "function/forms.h"
#include "platform/backends/headless_backend.h"
#include "platform/backends/keyscript.h"
#include "platform/graphics/console.h"
#include "platform/graphics/graphics.h"
#include "shapes/builders.h"

namespace {

void two_sincs() {
    start_headless();
    store_shape(st, sinc_shape(0.75, 0.1, 0.1));
    store_shape(sl, sinc_shape(0.9, -0.05, 0.25));
    hi_to_low(QV_X);
    hi_to_low(QV_H);
}

void keys(const std::string& script) {
    fwk::KeyScript tokens;
    std::string error;
    tokens.append(script, error);
    fwk::console_set_script(std::move(tokens));
}

// The step at n = 2·max_x (t = 0), where the two supports overlap fully. The
// move of h is undone after each step so every iteration draws the same step.
void BM_SlideStep(benchmark::State& state) {
    two_sincs();
    sample_functions();
    flip_it();
    run_state r;
    support_bounds(r.bounds);
    scaling_pass(r.bounds, nullptr, nullptr);
    display_level = static_cast<qv_enum3>(state.range(0));
    user_set_level = false;  // no warning for Rookie
    set_up_slide(r);
    display_level = static_cast<qv_enum3>(state.range(0));
    const int target = 2 * max_x - 1;
    slide_it(target - r.n);
    r.n = target;
    r.step_size = 1;
    level_change_redraw(r);
    int products = 0;
    for (auto _ : state) {
        slide_step(r);
        products = sum_kmax(r.bounds, r.n) - sum_kmin(r.bounds, r.n);
        slide_it(-1);
        r.n -= 1;
        r.step_size = 1;
        boundary = 0;
        display_pause = false;
    }
    state.counters["products"] = products;
}
BENCHMARK(BM_SlideStep)
    ->ArgName("level")
    ->DenseRange(QV_ROOKIE, QV_ADVANCED)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(15)
    ->ReportAggregatesOnly(true);

// A whole run of the two sincs: prompts, flip, scaling pass and the slide of
// about 650 steps, then the two end screens.
void BM_WholeRun(benchmark::State& state) {
    two_sincs();
    for (auto _ : state) {
        display_level = static_cast<qv_enum3>(state.range(0));
        user_set_level = true;
        keys("  <idle> <idle>  ");
        previous_display_menu = QV_MAIN;
        display_menu = QV_EXECUTE;
        begin_convolution();
        benchmark::DoNotOptimize(page_pixels(0));
    }
}
BENCHMARK(BM_WholeRun)
    ->ArgName("level")
    ->Arg(QV_NOVICE)
    ->Arg(QV_ADVANCED)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
