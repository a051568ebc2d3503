// Where the program is and how it shows things: the menu state, the display
// level of the run, the horizontal axis, the pages, the last key and the
// run's switches that outlive one run.
#pragma once

#include "base/records.h"

// Menu states.
enum qv_enum1 {
    QV_DOS = 0,
    QV_MAIN = 1,
    QV_EXIT = 2,
    QV_DEFINE = 3,
    QV_HORZ = 4,
    QV_EXECUTE = 5,
    QV_COPYRIGHT = 6,
    QV_CLEAR_MENU = 7,
    QV_PREDEFINED = 9,
    QV_ARBITRARY = 10,
    QV_TF_FILES = 11,
    QV_M_WINDOWS = 12,
    QV_DRAW_IMPULSE = 13,
    QV_DRAW_RECTANGLE = 14,
    QV_DRAW_TRIANGLE = 15,
    QV_DRAW_STEP = 16,
    QV_DRAW_RAMP = 17,
    QV_DRAW_EXPONENTIAL = 18,
    QV_DRAW_SINC = 19,
    QV_X_TO_FILE = 20,
    QV_H_TO_FILE = 21,
    QV_BOTH_TO_FILE = 22,
    QV_X_FROM_FILE = 23,
    QV_H_FROM_FILE = 24,
    QV_BOTH_FROM_FILE = 25,
    QV_X_TO_H = 26,
    QV_H_TO_X = 27,
    QV_X_H_FLIP = 28,
};

// Display levels of the convolution run.
enum qv_enum3 {
    QV_AUTO = 0,
    QV_ROOKIE = 1,
    QV_NOVICE = 2,
    QV_INTER = 3,
    QV_ADVANCED = 4,
    QV_NO_LEVEL = 5,
};

// State.
extern qv_enum1 display_menu;
extern qv_enum1 previous_display_menu;
extern qv_enum3 display_level;
extern bool user_set_level;  // the level was chosen, not taken by default
extern qv_enum2 on_top;
extern int t_or_f;
extern char horz_var;
extern char* t_or_f_string;    // 3-byte block: "t" or "f"
extern char* t_or_f_y_string;  // 5-byte block: "y(t)" or "y(f)"
extern int def_on_screen;
extern int apage, vpage;
extern int choice;
extern int key;
extern int boundary;
extern bool single_step, display_pause;  // the run's slide: one step at a time, paused
extern int pbar;
extern double m_scale, c_scale;
