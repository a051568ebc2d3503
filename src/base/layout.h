// The screen layout: sizes, window rows and axes, and the polygons of the
// windows, tabs, menu box and message panels. Computed once at start-up from
// the screen size and never changed afterwards.
#pragma once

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

// Computes the layout values and polygons from the screen size (the last
// column is getmaxx(), the last row getmaxy()).
void compute_layout(int last_column, int last_row);
