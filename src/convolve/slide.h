// Moving h's pixel polygon during the run: mirror it once, then shift it a few
// columns per step. Only the pixel form (sl.corner, sl.impl) changes; the
// real-unit lists come back unchanged and the next hi_to_low(QV_H) restores h.
#pragma once

#include <vector>

#include "convolve/core.h"

// Mirrors h's pixel form about t = 0 (negates the real-unit lists, converts
// with hi_to_low(QV_H), and negates them back).
void flip_it();

// Adds slide (may be negative) to the column of every vertex and every impulse
// of h's pixel form; rows and areas are unchanged.
void slide_it(int slide);

// The same move as slide_it, after setting the global boundary to 1 when the
// move carries an inner corner or an impulse of h across a segment or an
// impulse of x (the Rookie level pauses there), to 0 otherwise.
void slide_it_rookie(int slide);

// One step of the slide as the run computes it once, before the slide
// begins: where h stands and what the step adds to window 3. Drawing any step
// again (going back, going forward, the finished run) uses these numbers, so
// every visit to a step draws the same pixels.
struct slide_point {
    int n = 0;                 // result index
    int t_index = 0;           // column of t in window 3
    float time = 0.0f;         // t as the labels print it, summed in float step by step
    double sum = 0.0;          // row of y in window 3
    double v_x_v_sum = 0.0;    // row of y's function-times-function part
    bool has_impulse = false;  // the step has impulse terms
    double iisum = 0.0;        // area of y's impulse at this step
    bool breakpoint = false;   // the move to this step crosses a breakpoint
};

// Every step of a slide that starts with h's pixel form at result index
// start, t at time: the start itself (index 0, the left end of window 3's
// axis, never drawn as a step), then one point after each move (1 column
// inside the active range of bounds, 5 outside, the first move 1) until n
// reaches nstop. breakpoint is what slide_it_rookie finds for the move, so a
// Rookie slide pauses exactly at those points. Rows use c_scale, so the
// scaling pass must have run. h's pixel form is left where it stood.
std::vector<slide_point> plan_slide(const conv_bounds& bounds, int start, int nstop, float time,
                                    float time_increment);
