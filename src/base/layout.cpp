/*
 * Fills the layout globals from the screen size in one pass: compute_layout first derives the band
 * heights, band rows and axis positions, then builds each polygon with rect from those values, so
 * the bands must be set before the polygons that read them.
 */
#include "base/layout.h"

#include <cstring>

int max_x, max_y, view_height;
int top_1, bot_1, top_2, bot_2, top_3, bot_3;
int x_axis_1, x_axis_2, x_axis_3, y_axis;
int T_SIZE;

int SQUARE_1[10], SQUARE_2[10], SQUARE_3[10];
int SQUARE_1L[10], SQUARE_2L[10], SQUARE_3L[10];
int SQUARE_1LB[10], SQUARE_2LB[10], SQUARE_3LB[10];
int SQUARE_1L2[10], SQUARE_2L2[10];
int SQUARE_4L[10];
int SQUARE_CURSOR[10];
int MENU_BOX[10];
int MENU_BOX_BETWEEN[10];
int MESSAGE1[10], MESSAGE2[10], MESSAGE3[10];
int ARROW_HEAD[8];

namespace {

// (left, top), (right, top), (right, bottom), (left, bottom), (left, top).
void rect(int* poly, int left, int top, int right, int bottom) {
    // The five corners go clockwise from the top left and close back on the start; poly must hold
    // ten ints, since all ten are copied over it.
    const int points[10] = {left, top, right, top, right, bottom, left, bottom, left, top};
    std::memcpy(poly, points, sizeof points);
}

}  // namespace

void compute_layout(int last_column, int last_row) {
    T_SIZE = 4;
    max_x = last_column + 1;
    max_y = last_row;

    // With last_row 479, view_height is 143. The bands then run 0 to 138, 143 to 281 and 286 to
    // 424. Each top is view_height below the last, which leaves a 5-row gap between bands.
    view_height = static_cast<int>(max_y / 3.3333333333333335);
    top_1 = 0;
    bot_1 = top_1 + view_height - 5;
    top_2 = bot_1 + 5;
    bot_2 = top_2 + view_height - 5;
    top_3 = bot_2 + 5;
    bot_3 = top_3 + view_height - 5;
    // With last_column 639, max_x is 640 and y_axis is 320. The cast truncates toward zero.
    y_axis = static_cast<int>(max_x / 2.0);
    // Each band's axis row sits view_height / 2.2 rows above that band's bottom, truncated.
    x_axis_1 = static_cast<int>(bot_1 - view_height / 2.2);
    x_axis_2 = static_cast<int>(bot_2 - view_height / 2.2);
    x_axis_3 = static_cast<int>(bot_3 - view_height / 2.2);

    rect(SQUARE_1, 0, top_1, max_x, bot_1);
    rect(SQUARE_2, 0, top_2, max_x, bot_2);
    rect(SQUARE_3, 0, top_3, max_x, bot_3);

    const int h = max_x / 2;
    rect(SQUARE_1L2, h - 110, x_axis_1 - 10, h + 110, x_axis_1 + 11);
    rect(SQUARE_2L2, h - 110, x_axis_2 - 10, h + 110, x_axis_2 + 10);

    rect(SQUARE_1L, 2, top_1 + 1, 85, top_1 + 22);
    rect(SQUARE_1LB, 3, top_1 + 2, 86, top_1 + 22);
    rect(SQUARE_2L, 2, top_2 + 2, 85, top_2 + 20);
    rect(SQUARE_2LB, 3, top_2 + 3, 86, top_2 + 20);
    rect(SQUARE_3L, 2, top_3 + 2, 85, top_3 + 23);
    rect(SQUARE_3LB, 3, top_3 + 3, 86, top_3 + 23);

    rect(SQUARE_4L, 328, max_y - 10, 367, max_y - 2);
    rect(SQUARE_CURSOR, 0, 0, 8, 8);
    rect(MENU_BOX, max_x / 4, max_y / 4 + 18, (3 * max_x) / 4, (3 * max_y) / 4 + 45);
    rect(MENU_BOX_BETWEEN, max_x / 4 - 1, bot_2 - 1, (3 * max_x) / 4 + 1, top_3);

    // The three message panels span from 3 rows below the third band down to the last row. They
    // split the width into a left quarter, a middle half with 5 columns cut from each side, and a
    // right quarter.
    rect(MESSAGE1, 0, bot_3 + 3, max_x / 4, max_y);
    rect(MESSAGE2, max_x / 4 + 5, bot_3 + 3, (3 * max_x) / 4 - 5, max_y);
    rect(MESSAGE3, (3 * max_x) / 4, bot_3 + 3, max_x - 1, max_y);
}
