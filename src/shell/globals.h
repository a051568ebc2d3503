// Everything more than one screen needs: the two function records, the menu
// state, the settings, the scratch buffers and the screen layout. The layout
// is computed once at start-up and never changes afterwards.
#pragma once

#include <cstdint>

// Capacities of a function record's arrays.
constexpr int FWK_MAX_VALUES = 2605;
constexpr int FWK_MAX_IMPULSES = 205;
// Size of each scratch text buffer.
constexpr int QV_CTEMP_SIZE = 255;

// One function: samples, vertices and impulses in pixel and real units.
struct fwk_function {
    double* value;      // samples, FWK_MAX_VALUES
    int16_t* corner;    // pixel vertices as (column, row) pairs, FWK_MAX_VALUES
    double* corner_hi;  // real vertices as (t, value) pairs, FWK_MAX_VALUES
    int16_t vertices;
    double* impl;     // pixel impulses, FWK_MAX_IMPULSES
    double* impl_hi;  // real impulses as (t, area) pairs, FWK_MAX_IMPULSES
    int16_t impnum;
    double* impvalue;  // sampled impulses, FWK_MAX_IMPULSES
    int16_t defined;
};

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

// Which function.
enum qv_enum2 { QV_X = 0, QV_H = 1, QV_NONE = 2, QV_BOTH = 3 };

// Display levels of the convolution run.
enum qv_enum3 {
    QV_AUTO = 0,
    QV_ROOKIE = 1,
    QV_NOVICE = 2,
    QV_INTER = 3,
    QV_ADVANCED = 4,
    QV_NO_LEVEL = 5,
};

extern fwk_function st;  // x, the stationary function
extern fwk_function sl;  // h, the sliding function

// Screen size and layout.
extern int max_x, max_y, view_height;
extern int top_1, bot_1, top_2, bot_2, top_3, bot_3;
extern int x_axis_1, x_axis_2, x_axis_3, y_axis;
extern int T_SIZE;

// Polygons: five (x, y) points, the fifth repeating the first.
extern int SQUARE_1[10], SQUARE_2[10], SQUARE_3[10];
extern int SQUARE_1L[10], SQUARE_2L[10], SQUARE_3L[10];
extern int SQUARE_1LB[10], SQUARE_2LB[10], SQUARE_3LB[10];
extern int SQUARE_1L2[10], SQUARE_2L2[10];
extern int SQUARE_4L[10];
extern int SQUARE_CURSOR[10];
extern int MENU_BOX[10];
extern int MENU_BOX_BETWEEN[10];
extern int MESSAGE1[10], MESSAGE2[10], MESSAGE3[10];
extern int ARROW_HEAD[8];

// State.
extern qv_enum1 display_menu;
extern qv_enum1 previous_display_menu;
extern qv_enum3 display_level;
extern int user_set_level;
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
extern int single_step, display_pause, pbar;
extern double m_scale, c_scale;

// Buffers allocated at start-up.
extern char* qv_ctemp1;
extern char* qv_ctemp3;
extern double* tcorner;
extern int16_t* tcorner_low;
extern double* timpl;
extern void* menu_box_arrow;
extern void* drawing_cursor;
extern void* drawing_cursor_save;

// Computes the layout values and polygons from the screen size.
void compute_layout();
// The state every run starts in (before the command line is read).
void set_initial_state();
