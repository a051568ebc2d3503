// The two forms of a function record: the real-unit lists (t in seconds or
// Hertz, values in volts) and the pixel lists drawn in the windows, their
// conversion, tidying and range checks.
#pragma once

#include "base/records.h"

// Tidies the real-unit vertex list of a defined function, once, when it is
// made (a shape, the editor) or read from a file: a rising list that does
// not reach the window's edges is closed with a zero vertex at each end
// (on the axis at -2 and 1.9, or straight below a first or last vertex that
// is not 0), then one pass removes vertices that lie within 0.001 V of the
// line between their neighbours. The function's meaning never changes but
// for those vertices; redraws never tidy, so looking at a function never
// moves a vertex.
void tidy_function(fwk_function& f);
// Real units to pixels for QV_X (st) or QV_H (sl), when that record is
// defined: writes the pixel form and checks the ranges; a function out of
// range is reported in the error panel and becomes undefined. The lists
// themselves are not changed.
void hi_to_low(qv_enum2 which);
// The pixel column of t in the windows, as hi_to_low converts it (held
// within what a 16-bit pixel coordinate can hold).
int16_t column_of(double t);
// Pixels back to real units (the editor's drawing), tidied, then hi_to_low.
void low_to_hi(qv_enum2 which);
// Empties QV_X, QV_H or QV_BOTH; other values change nothing.
void clear_var(qv_enum2 the_var);
