// The function windows: window 1 shows the function on top (on_top), window
// 2 the other one, window 3 the result of a convolution run. The redraws
// bring the pixel form of the functions up to date first, so a function out
// of range is reported (and refused) at its next redraw.
#pragma once

#include "base/menu_state.h"
#include "base/records.h"

// One window: 1 or 2 with QV_X or QV_H, or 3 with QV_NONE; other pairs draw
// nothing. not_defined_marker shows the "Not Defined" banner where the
// function is not drawn; ignore_even_if_defined draws frame and label only.
void draw_function(int window_number, qv_enum2 x_or_h, bool not_defined_marker,
                   bool ignore_even_if_defined);
// Window 1, the gap under the menu box, window 2, and window 3 empty.
void draw_edit_windows_no3();
// Window 2 and window 3 only; window 1 (a drawing in progress) stays.
void draw_edit_windows_no13();
// On page 0: windows 1 and 2, and only the label of window 3.
void draw_edit_windows_2();
