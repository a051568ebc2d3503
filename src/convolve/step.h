// One step of the slide: h moves, the step's values are computed, and the
// step is drawn on the hidden page at the current display level; then the
// pages swap, so the page shown always holds a complete step.
#pragma once

#include "convolve/run_state.h"

void slide_step(run_state& r);

// Puts back the screen under the result cursor of the previous step, on both
// pages, when a cursor is shown.
void put_back_cursor_background(run_state& r);

// A pixel coordinate computed in double, truncated toward zero; values far
// off the screen are held at a bound instead of overflowing the int.
int to_pixel(double v);
