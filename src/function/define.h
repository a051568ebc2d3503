// The define-functions menu and its dispatcher, the Move or Swap menu, and
// the choice of the horizontal axis.
#pragma once

#include "base/menu_state.h"
#include "base/records.h"
#include "screen/menu_box.h"

// The menus' tables. The define menu's keys lead to menu states (C
// excepted); the others' actions are their own.
extern const menu_table kDefineMenu;
extern const menu_table kMoveMenu;
extern const menu_table kAxisMenu;

// Runs the define screens until one of them asks for the main menu (or the
// convolution run).
void define_functions();
// The Define Functions Menu: one key per call.
void define_functions_menu();
// The Move or Swap menu, until Escape.
void switch_windows();
// The horizontal-axis screen, until Escape.
void define_horz();

// The axis wording: 0 time (t), 1 frequency (f).
void set_horizontal_axis(int frequency);
// Copies the real-unit lists of a defined function; an undefined one leaves
// the target undefined with its lists as they were.
void copy_function(const fwk_function& from, fwk_function& to);
// Exchanges x and h, h's lists passing through the scratch buffers.
void swap_functions();
