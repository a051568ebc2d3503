// Speed of what follows the last parameter's Enter on a shape screen: the
// shape's lists built and stored, then the redraw that converts, checks and
// shows both functions. x gets each shape with its defaults; h holds the
// sinc, the heaviest function there is.
#include <benchmark/benchmark.h>

#include "base/menu_state.h"
#include "base/records.h"
#include "bench_support.h"
#include "function/forms.h"
#include "function/plots.h"
#include "shapes/builders.h"

namespace {

shape_lists defaults(int shape) {
    switch (shape) {
        case 0:
            return impulse_shape(0.2, 3);
        case 1:
            return rectangle_shape(0.5, 0.4, 0.7);
        case 2:
            return triangle_shape(0.5, 0.4, 0.7);
        case 3:
            return step_shape(0.5, 1, 0.3);
        case 4:
            return ramp_shape(0.2, 0.6, -0.5, 0.5);
        case 5:
            return exponential_shape(1, -2, 0, 1, 0);
        default:
            return sinc_shape(0.75, 0.1, 0.1);
    }
}

const char* const kNames[] = {"impulse", "rectangle",   "triangle", "step",
                              "ramp",    "exponential", "sinc"};

void BM_ShapeToRedrawnWindows(benchmark::State& state) {
    start_headless();
    const int shape = static_cast<int>(state.range(0));
    state.SetLabel(kNames[shape]);
    clear_var(QV_BOTH);
    store_shape(sl, sinc_shape(0.75, 0.1, 0.1));
    on_top = QV_X;
    for (auto _ : state) {
        clear_var(QV_X);
        store_shape(st, defaults(shape));
        draw_edit_windows_no3();
        benchmark::DoNotOptimize(st.corner);
    }
    state.counters["vertices_after_tidying"] = st.vertices;
}
BENCHMARK(BM_ShapeToRedrawnWindows)->DenseRange(0, 6)->Unit(benchmark::kMicrosecond);

}  // namespace

namespace {

// Two functions of 1300 vertices that no tidying shortens (a zigzag), as a
// file can hold them.
void fill_zigzag(fwk_function& f) {
    for (int k = 0; k < 1300; ++k) {
        f.corner_hi[2 * k] = -2 + k * (4.0 / 1299);
        f.corner_hi[2 * k + 1] = k % 2 ? 0.5 : -0.5;
    }
    f.vertices = 1300;
    f.impnum = 0;
    f.defined = 1;
}

// A redraw of the define screens' windows with both functions at the
// capacity: conversion, checks and drawing. With tidy set, each redraw also
// tidies both lists first, the work every redraw used to do.
void BM_RedrawTwoLongFunctions(benchmark::State& state) {
    start_headless();
    const bool tidy = state.range(0) != 0;
    state.SetLabel(tidy ? "tidying at each redraw, as before" : "no tidying at a redraw");
    clear_var(QV_BOTH);
    fill_zigzag(st);
    fill_zigzag(sl);
    on_top = QV_X;
    for (auto _ : state) {
        if (tidy) {
            tidy_function(st);
            tidy_function(sl);
        }
        draw_edit_windows_no3();
        benchmark::DoNotOptimize(st.corner);
    }
    state.counters["vertices"] = st.vertices + sl.vertices;
}
BENCHMARK(BM_RedrawTwoLongFunctions)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
