// The two forms of a function record: the real-unit lists (t in seconds or
// Hertz, values in volts) and the pixel lists drawn in the windows, their
// conversion, tidying and range checks.
#pragma once

#include "base/records.h"

// Real units to pixels for QV_X (st) or QV_H (sl), when that record is
// defined: extends the vertex list to the window edges, removes redundant
// vertices, writes the pixel form and checks the ranges; a function out of
// range is reported in the error panel and becomes undefined.
void hi_to_low(qv_enum2 which);
// Pixels back to real units, then hi_to_low.
void low_to_hi(qv_enum2 which);
// Empties QV_X, QV_H or QV_BOTH; other values change nothing.
void clear_var(qv_enum2 the_var);
