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

// The result indices at which a Rookie slide pauses: a slide that starts
// with h's pixel form at result index start and moves by the steps of the
// run (1 inside the active range of bounds, 5 outside) up to nstop pauses
// after every move that slide_it_rookie finds crossing. They are the same
// at every level, so a run keeps them to jump between. h's pixel form is
// left where it stood.
std::vector<int> breakpoint_steps(const conv_bounds& bounds, int start, int nstop);
