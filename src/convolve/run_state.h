// The working state of one convolution run, shared by the run sequence, the
// keys of the slide and the drawing of each step. It lives for one call of
// begin_convolution; only the level settings in the globals outlive it.
#pragma once

#include <cstdint>
#include <vector>

#include "base/menu_state.h"
#include "convolve/core.h"
#include "convolve/exact.h"
#include "convolve/slide.h"

// A student's guess of y at a breakpoint, made before the slide got there,
// and how it came out.
struct prediction {
    int step = 0;    // the breakpoint's step
    double t = 0.0;  // its t
    double guess = 0.0;
    double exact = 0.0;  // y(t), worked out exactly
    bool right = false;
};

struct run_state {
    int choice = 0;  // the last key read, as qv_getkey gives it
    int quit = 0;
    int abort_operation = 0;
    qv_enum3 old_display_level = QV_NO_LEVEL;  // level of the last step shown

    // Slide position: result index, the step it moves next, and the
    // horizontal variable in 32-bit float, advanced by addition as the
    // labels always showed it. They follow steps[at].
    int n = 0;
    int nstop = 0;
    int step_size = 1;
    float time = 0.0f;
    float time_increment = 0.0f;

    conv_bounds bounds{};

    // Every step of the slide, computed before it begins (steps[0] is where
    // it starts), the steps at which the Rookie level pauses, ascending, and
    // the step shown.
    std::vector<slide_point> steps;
    std::vector<int> breakpoints;
    int at = 0;
    int h_at = 0;  // the result index h's pixel form stands for

    int cursor_at = -1;  // the step whose result cursor is shown, -1 for none
    // The student moved to the last step: the slide stays there, paused,
    // instead of ending.
    bool held_at_end = false;
    // The run has been seen to its end: y is drawn beyond t in dark grey.
    bool finished = false;

    // The guesses judged so far, in the order they were made; the step a
    // guess waits for (0 for none) and that guess; y's range over the
    // slide, for judging guesses (negative until first needed).
    std::vector<prediction> predictions;
    int awaited_step = 0;
    double awaited_guess = 0.0;
    double y_range = -1.0;

    // x and h as the exact convolution takes them, for what a moved-to step
    // shows of the integral's limits and of y's exact value.
    exact::function x_exact, h_exact;

    // Pacing of the slide: speed as a power of two (0 = the level's own
    // pace) and when the next step is due on the platform clock, in
    // microseconds.
    int speed_shift = 0;
    uint64_t due_us = 0;
    // What the pace report tells: the steps paced, the time they were meant
    // to take and when the slide began.
    int paced_steps = 0;
    uint64_t intended_us = 0;
    uint64_t slide_start_ms = 0;
};
