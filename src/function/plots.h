// The function windows: window 1 shows the function on top, window 2 the
// other one, window 3 the result of a convolution run.
#pragma once

// Redraws the three windows: window 1, the gap under the menu box, window 2,
// and window 3 empty.
void draw_edit_windows_no3();
