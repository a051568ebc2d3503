// Drawing routines the function windows share: the window background with
// axes, ticks and labels, arrow heads, impulse arrows with their areas, long
// polylines, the saved menu area, and three small numeric helpers. All draw
// on the active page.
#pragma once

#include <cstdint>

// What draw_box puts on a window's axes besides the axes themselves.
enum class box_numbers {
    axes_only,        // no ticks, no labels
    both_axes,        // ticks on both axes, each labelled with its value
    horizontal_axis,  // ticks on both axes, labels on the horizontal one only
};

// The window background with its axes, the horizontal one at row location;
// the axes stay inside the window's polygon SQUARE.
void draw_box(int location, const int* SQUARE, box_numbers numbers);
// A filled triangle with its tip at (x, y); direction 0 up, 1 right, 2 down,
// 3 left.
void draw_arrow_head(int x, int y, int direction);
// An impulse of the given area as an arrow from the axis of window axis
// (1, 2 or 3), labelled with its area.
void qv_draw_impulse(int axis, int location, double height, int line_color, int number_color);
// The same with two heads, for the run's product window.
void qv_draw_double_impulse(int axis, int location, double height, int line_color,
                            int number_color);
// An impulse of the result in window 3, at full height whatever its area.
void draw_conv_imp(int j, double iisum);
// The magnitude of value as short text: ndec significant digits from 1 up,
// fewer below, a one-digit exponent form ("4e-4") below 0.01, "0" below
// 1e-9. buf needs room for ndec + 8 characters; returns buf.
char* gcvtk(double value, int ndec, char* buf);
// value with ndigit significant digits (taken as 1 to 17), as printf's %g:
// no trailing zeros, the exponent form for large and very small values.
// buf needs room for ndigit + 8 characters; returns buf.
char* fwk_gcvt(double value, int ndigit, char* buf);

// value as "%4.2f" writes it, for the slide's labels of the time, which
// change at every step: the same text without the C library's general
// formatter (its long double arithmetic is slow in the browser). buf needs
// kFixed2Size bytes.
constexpr int kFixed2Size = 64;
char* fixed_2(float value, char* buf);
// A window's dark grey name tab (a 5-point closed polygon) with its shadow
// outline in black; leaves the colour black and the fill dark grey.
void draw_label_tab(const int* shadow, const int* tab);
// A polyline of num points, drawn in pieces of at most 500 points.
void drawpoly1(int num, const int* vert);
void drawpoly1(int num, const int16_t* vert);
// Saves the screen under the menu rectangle and blanks the rectangle; and
// puts the saved screen back.
void save_screen();
void restore_screen();
// input moved toward zero onto the grid of one pixel column.
double quant(double input);
int qv_max(int a, int b);
int qv_min(int a, int b);
