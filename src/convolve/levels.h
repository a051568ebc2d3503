// The display levels of the slide and the keys that steer it: the status
// panels, the warning against the Rookie level for busy functions, the keys
// read between steps, the run's menu, the abort confirmation, and the redraw
// when the level changes.
#pragma once

#include "convolve/run_state.h"

// At the Rookie level with a function of 10 or more vertices: the warning,
// and the student keeps Rookie or picks another level. Returns the key that
// settled it ('k' also when no warning was needed and after Escape). save 1:
// the screen under the menu box is saved and restored here; save 0: the
// caller has done so.
int check_display_level(int save);

// The control part of one pass of the slide, after its step (if any): the
// pause after a single step, then at most one waiting key.
void slide_controls(run_state& r);

// At the first step and whenever the level changed since the last step shown:
// window 2 and panel 2 made ready for the new level.
void level_change_redraw(run_state& r);
