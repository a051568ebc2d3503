// Drawing the slide's steps. Every step is drawn from the run's table of
// steps (r.steps) at the current display level: windows 1 and 2 on the hidden
// page, window 3's curve on both pages, then the pages swap, so the page shown
// always holds a complete step. The slide draws one step after another; a
// move in time draws any step from the start of window 3 through the same
// routine, so it shows the same pixels the slide showed there.
#pragma once

#include "convolve/run_state.h"

// The slide's next step (r.at + 1): h moves, the step is drawn, and at the
// Rookie level a breakpoint beeps and pauses the slide.
void slide_step(run_state& r);

// Step k (1 ... the last) drawn afresh, as the slide draws it at the current
// level, with the limits of the integral at Rookie and Novice; with
// r.finished the rest of y follows in dark grey. No beep, no pause.
void show_step(run_state& r, int k);

// What a step moved to shows in window 2, on the active page, at the levels
// that draw the product: the limits of the integral at its t, as two white
// lines labelled with their values, and y's exact value there. show_step
// draws it; the slide's own steps and pauses do not.
void draw_integral_limits(const run_state& r, int k);

// Step k's t exactly: a multiple of 1/320 (the labels print the float sum
// the slide adds up).
double exact_time(const run_state& r, int k);

// Puts back the screen under the result cursor, on both pages, when a cursor
// is shown.
void put_back_cursor_background(run_state& r);

// Window 3's label tab blanked, as the barer levels show it.
void blank_result_tab();

// A pixel coordinate computed in double, truncated toward zero; values far
// off the screen are held at a bound instead of overflowing the int.
int to_pixel(double v);
