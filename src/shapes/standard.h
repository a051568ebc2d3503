// The standard functions: the choice of x or h, the Standard Functions Menu
// and the seven shape screens (impulse, rectangular and triangular pulse,
// step, linear ramp, exponential, sinc).
#pragma once

#include "screen/menu_box.h"

// Asks which function to define, then runs the menu and the chosen shape;
// the new function is checked and shown by the redraw that follows.
void predefined_functions();
// The Standard Functions Menu's table for the function on top (a line names
// it): each key's action is the menu state it leads to (C excepted).
menu_table standard_functions_menu();
// The Standard Functions Menu: one key, which sets display_menu.
void predefined_functions_menu();

// The shape screens: each asks for its parameters and fills the function
// on top (on_top).
void impulse();
void square();
void triangle();
void step();
void ramp();
void exponential();
void sinc();
