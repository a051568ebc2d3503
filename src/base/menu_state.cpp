/*
 * Defines the menu and display globals; static storage starts them at zero, with null pointers,
 * until set.
 */
#include "base/menu_state.h"

qv_enum1 display_menu;
qv_enum1 previous_display_menu;
qv_enum3 display_level;
bool user_set_level;
qv_enum2 on_top;
int t_or_f;
char horz_var;
char* t_or_f_string;
char* t_or_f_y_string;
int def_on_screen;
int apage, vpage;
int choice;
int key;
int boundary;
bool single_step, display_pause;
int pbar;
double m_scale, c_scale;
