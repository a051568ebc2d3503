// Speed of the convolution run's slide: one step at each display level for
// two sincs of 1280 vertices at full overlap (the most products a step can
// form), the moves in time of a paused slide, and a whole run from the first prompt to the final
// screen with the pacing on the virtual clock, so only the computing and drawing count.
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
#include "convolve/explore.h"
#include "convolve/levels.h"
#include "convolve/predict.h"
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

// The two sincs ready to slide at a level, and the index of the step at
// n = 2·max_x (t = 0), where the two supports overlap fully.
int sincs_at_full_overlap(run_state& r, qv_enum3 level) {
    two_sincs();
    sample_functions();
    flip_it();
    support_bounds(r.bounds);
    scaling_pass(r.bounds, nullptr, nullptr);
    display_level = level;
    user_set_level = false;  // no warning for Rookie
    set_up_slide(r);
    display_level = level;
    level_change_redraw(r);
    int k = 0;
    while (r.steps[k].n < 2 * max_x) ++k;
    return k;
}

// Puts the run back at step k without drawing, so that every iteration
// draws the same thing.
void back_to(run_state& r, int k) {
    slide_it(r.steps[k].n - r.h_at);
    r.h_at = r.steps[k].n;
    r.at = k;
    boundary = 0;
    display_pause = true;
}

// One step of the slide, to t = 0.
void BM_SlideStep(benchmark::State& state) {
    run_state r;
    const int k = sincs_at_full_overlap(r, static_cast<qv_enum3>(state.range(0)));
    back_to(r, k - 1);
    int products = 0;
    for (auto _ : state) {
        slide_step(r);
        products = sum_kmax(r.bounds, r.n) - sum_kmin(r.bounds, r.n);
        back_to(r, k - 1);
    }
    state.counters["products"] = products;
}
BENCHMARK(BM_SlideStep)
    ->ArgName("level")
    ->DenseRange(QV_ROOKIE, QV_ADVANCED)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(15)
    ->ReportAggregatesOnly(true);

// A move key in a paused slide, as the key is handled: the step it leads to
// drawn afresh and the pages swapped. Left from the last step is the longest
// single step (window 3 is drawn again through almost every step of the
// slide); End from the first step is the longest jump; Page Up from the last
// step goes to the last breakpoint.
void BM_Move(benchmark::State& state) {
    run_state r;
    sincs_at_full_overlap(r, static_cast<qv_enum3>(state.range(0)));
    const int last = static_cast<int>(r.steps.size()) - 1;
    const int key = static_cast<int>(state.range(1));
    const int from = key == kKeyEnd ? 1 : last;
    back_to(r, from);
    for (auto _ : state) {
        move_in_slide(r, key);
        state.PauseTiming();
        back_to(r, from);
        state.ResumeTiming();
    }
    state.counters["steps"] = last;
}
BENCHMARK(BM_Move)
    ->ArgNames({"level", "key"})
    ->ArgsProduct({benchmark::CreateDenseRange(QV_ROOKIE, QV_ADVANCED, 1),
                   {kKeyLeft, kKeyEnd, kKeyPageUp}})
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(15)
    ->ReportAggregatesOnly(true);

// A drag in a paused slide, as the run handles it: the pointer's key read
// and the step under the pointer drawn afresh. From the last step to the
// column of the one before it, the move Left makes in BM_Move.
void BM_PointerMove(benchmark::State& state) {
    run_state r;
    sincs_at_full_overlap(r, static_cast<qv_enum3>(state.range(0)));
    const int last = static_cast<int>(r.steps.size()) - 1;
    const int column = r.steps[last - 1].t_index;
    back_to(r, last);
    for (auto _ : state) {
        fwk::console_press_pointer(column, top_3 + 20, true);
        const int key = read_run_key();
        move_in_slide(r, key);
        state.PauseTiming();
        back_to(r, last);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PointerMove)
    ->ArgName("level")
    ->DenseRange(QV_ROOKIE, QV_ADVANCED)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(15)
    ->ReportAggregatesOnly(true);

// What a step moved to at Rookie or Novice adds to window 2: the limits of
// the integral and y's exact value at t = 0, worked out from the two sincs
// and drawn.
void BM_IntegralLimitsOverlay(benchmark::State& state) {
    run_state r;
    const int k = sincs_at_full_overlap(r, QV_NOVICE);
    for (auto _ : state) draw_integral_limits(r, k);
}
BENCHMARK(BM_IntegralLimitsOverlay)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(15)
    ->ReportAggregatesOnly(true);

// Predict, then see: the guess typed ("0.5", Enter) into the entry in
// window 3 and the slide set running to the next breakpoint; the entry's
// box drawn and taken away again included.
void BM_PredictionEntry(benchmark::State& state) {
    run_state r;
    const int k = sincs_at_full_overlap(r, QV_NOVICE);
    const int from = r.breakpoints.front() - 1;
    back_to(r, from);
    for (auto _ : state) {
        keys("0.5<enter>");
        benchmark::DoNotOptimize(ask_prediction(r));
        state.PauseTiming();
        r.awaited_step = 0;
        back_to(r, from);
        state.ResumeTiming();
    }
    state.counters["step"] = k;
}
BENCHMARK(BM_PredictionEntry)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(15)
    ->ReportAggregatesOnly(true);

// One step of the slide to t = 0 with guesses marked around it (their marks
// and texts under the curve the step draws, so they are all drawn again),
// against BM_SlideStep at the same level without guesses. Arg: guesses.
void BM_SlideStepWithGuesses(benchmark::State& state) {
    run_state r;
    const int k = sincs_at_full_overlap(r, QV_NOVICE);
    for (int g = 0; g < state.range(0); ++g) {
        prediction p;
        p.step = k - 1 - g;
        p.guess = 0.1 * g;
        p.exact = 0.05 * g;
        r.predictions.push_back(p);
    }
    back_to(r, k - 1);
    for (auto _ : state) {
        slide_step(r);
        back_to(r, k - 1);
    }
}
BENCHMARK(BM_SlideStepWithGuesses)
    ->Arg(0)
    ->Arg(1)
    ->Arg(6)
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
