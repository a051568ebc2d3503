// Two small screens that the define menu and the screens it opens share:
// the windows without the menu, and the choice of the function to define.
#pragma once

#include "screen/menu_box.h"

// The X / H choice's table under the title line title (which must outlive
// its use): X, H, C and Escape.
menu_table choose_function_menu(const char* title);

// C in a define menu: the windows without the menu until a key is pressed.
void clear_menu_and_wait();
// The X / H choice before a function is defined, under the menu's title
// line: sets on_top. False after Escape (nothing changed).
bool choose_function_to_define(const char* title);
