// The display levels of the slide and the keys that steer it: the status
// panels, the warning against the Rookie level for busy functions, the keys
// read between steps, the run's menu, the abort confirmation, and the redraw
// when the level changes.
#pragma once

#include "convolve/run_state.h"
#include "screen/menu_box.h"

// What a key does in a run, the same in the slide, in the run's menu and
// when looking back after the run (where each place takes the keys it
// has a use for).
enum class run_key {
    none,
    rookie,
    novice,
    intermediate,
    advanced,
    pause,
    resume,
    one_step,
    menu,    // M: the run's menu (in the menu: closes it)
    go_on,   // the space bar
    clear,   // C: the menu closes
    abort,   // Escape
    predict  // ? or Y: a guess of y (while paused)
};
// The run's keys: the Convolution Algorithm Menu's lines, and the keys no
// line names; each row's action is a run_key.
extern const menu_table kRunMenu;
// The run_key of a key (letters in either case); run_key::none for others.
run_key run_key_of(int pressed);
// The warning against the Rookie level: its keys' actions are run_keys
// (Escape keeps Rookie).
extern const menu_table kRookieWarning;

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
