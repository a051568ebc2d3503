#include "function/plots.h"

#include "platform/graphics.h"
#include "shell/globals.h"

namespace {

// A window's light grey background with its two black axes.
void draw_window(int location, const int* square) {
    setcolor(7);
    setfillstyle(SOLID_FILL, 7);
    fillpoly(5, square);
    setcolor(0);
    line(0, location, max_x, location);
    line(y_axis, location - view_height / 2, y_axis, location + view_height / 2);
}

}  // namespace

// The windows are drawn empty: the function records are not shown yet.
void draw_edit_windows_no3() {
    draw_window(x_axis_1, SQUARE_1);
    setfillstyle(SOLID_FILL, 0);
    setcolor(0);
    fillpoly(4, MENU_BOX_BETWEEN);
    draw_window(x_axis_2, SQUARE_2);
    draw_window(x_axis_3, SQUARE_3);
}
