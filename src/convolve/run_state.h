// The working state of one convolution run, shared by the run sequence, the
// keys of the slide and the drawing of each step. It lives for one call of
// begin_convolution; only the level settings in the globals outlive it.
#pragma once

#include <cstdint>

#include "base/menu_state.h"
#include "convolve/core.h"

struct run_state {
    int choice = 0;  // the last key read, as qv_getkey gives it
    int quit = 0;
    int abort_operation = 0;
    qv_enum3 old_display_level = QV_NO_LEVEL;  // level of the last step shown

    // Slide position: result index, the step it moves next, and the
    // horizontal variable in 32-bit float, advanced by addition as the
    // labels always showed it.
    int n = 0;
    int nstop = 0;
    int step_size = 1;
    float time = 0.0f;
    float time_increment = 0.0f;

    conv_bounds bounds{};

    // Per page (index = the page active when the slot was written): the
    // column of the step's t, the result row, the row of the function-only
    // part, and whether the step had impulse terms. After a swap the slot of
    // vpage holds the previous step.
    int t_index[2] = {0, 0};
    double sum[2] = {0.0, 0.0};
    double v_x_v_sum[2] = {0.0, 0.0};
    int has_impulse[2] = {0, 0};

    int restore_image = 0;  // 1 while the result cursor is shown
    double iisum_old = 0.0;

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
