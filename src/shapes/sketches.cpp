/*
 * Draws the sketches of the shape screens in window 1: a yellow shape at fixed example values,
 * then green dimension arrows and dashed guides for the parameter index the screen asks next.
 * Positions map through column and value_row, or straight fractions of max_x and view_height. Each
 * sketch draws the shape first and its marks after, so the marks lie on top; an index a sketch has
 * no case for draws the shape alone.
 */
#include "shapes/sketches.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "base/layout.h"
#include "base/scratch.h"
#include "platform/graphics/graphics.h"
#include "screen/drawing.h"

namespace {

constexpr int kShapeColour = 14;
constexpr int kMarkColour = 2;
constexpr int kGuideStyle = DASHED_LINE;

enum { UP = 0, RIGHT = 1, DOWN = 2, LEFT = 3 };

// Truncation goes toward zero, so -2.7 becomes -2, not -3.
int pixel(double v) {
    return static_cast<int>(std::trunc(v));
}

// Column of an illustration position t.
int column(double t) {
    // t = -1 gives column 0 and t = 1 gives max_x; t = 0.5 gives three quarters of max_x.
    return pixel(max_x * (t + 1) / 2);
}

// Row of an illustration value v.
int value_row(double v) {
    // v = 0 lands on x_axis_1; the 0.95 keeps v = 1 at 0.05 x_axis_1, just under the top; v = 0.75
    // gives 0.2875 x_axis_1.
    return pixel(x_axis_1 * (1 - 0.95 * v));
}

// Rows at a fraction of a window's height.
int height_row(int num, int den) {
    // The product comes before the division, so with view_height 200, 3/4 gives row 150 without
    // losing the fraction.
    return num * view_height / den;
}

void yellow_polyline(std::initializer_list<int> points) {
    // Room for eight points; the longest list passed here has six.
    int xy[16];
    int n = 0;
    for (int p : points) xy[n++] = p;
    setcolor(kShapeColour);
    drawpoly1(n / 2, xy);
}

void mark_style() {
    setcolor(kMarkColour);
    setfillstyle(SOLID_FILL, kMarkColour);
}

// A measured distance: a solid line with a head at each end, pointing out.
void dimension(int x1, int y1, int x2, int y2) {
    mark_style();
    line(x1, y1, x2, y2);
    // A vertical line puts both heads at x1, so its two ends must share one column.
    if (y1 == y2) {
        draw_arrow_head(std::min(x1, x2), y1, LEFT);
        draw_arrow_head(std::max(x1, x2), y1, RIGHT);
    } else {
        draw_arrow_head(x1, std::min(y1, y2), UP);
        draw_arrow_head(x1, std::max(y1, y2), DOWN);
    }
}

// A dotted line from a point of the shape to its dimension line.
void guide(int x1, int y1, int x2, int y2) {
    mark_style();
    setlinestyle(kGuideStyle, 0, 1);
    line(x1, y1, x2, y2);
    // The solid style comes back so later lines are not dashed.
    setlinestyle(SOLID_LINE, 0, 1);
}

// The pulses' illustration: centre 0.5, width 0.4, height 0.75.
struct pulse {
    // One unit of t spans max_x / 2 columns, so the half width 0.2 is max_x * 0.1; c is t = 0.5.
    int c = column(0.5);
    int q = pixel(max_x * 0.4 / 4);
    int r = value_row(0.75);
};

// Marks shared by both pulses; peak is the column the height is read at.
void pulse_marks(const pulse& p, int param, int peak_end) {
    const int below = height_row(3, 4);
    switch (param) {
        case 0:
            dimension(y_axis, below, p.c, below);
            guide(p.c, p.r, p.c, below);
            break;
        case 1:
            dimension(p.c - p.q, below, p.c + p.q, below);
            guide(p.c - p.q, x_axis_1, p.c - p.q, below);
            guide(p.c + p.q, x_axis_1, p.c + p.q, below);
            break;
        case 2: {
            // The height is measured halfway between the window's middle (t = 0) and the centre
            // column.
            const int m = (max_x / 2 + p.c) / 2;
            dimension(m, p.r, m, x_axis_1);
            guide(y_axis, p.r, peak_end, p.r);
            break;
        }
    }
}

}  // namespace

void impulse_sketch(int param) {
    // Column 0.6 max_x is t = 0.2, the default location; the area parameter gets no marks.
    const int p = pixel(max_x * 0.6);
    setcolor(kShapeColour);
    setfillstyle(SOLID_FILL, kShapeColour);
    draw_arrow_head(p, 3, UP);
    line(p, x_axis_1, p, 4);
    if (param == 0) {
        const int below = height_row(3, 4);
        dimension(y_axis, below, p, below);
        guide(p, x_axis_1, p, below);
    }
}

void rectangle_sketch(int param) {
    const pulse p;
    yellow_polyline({0, x_axis_1, p.c - p.q, x_axis_1, p.c - p.q, p.r, p.c + p.q, p.r, p.c + p.q,
                     x_axis_1, max_x, x_axis_1});
    pulse_marks(p, param, p.c - p.q);
}

void triangle_sketch(int param) {
    const pulse p;
    yellow_polyline(
        {0, x_axis_1, p.c - p.q, x_axis_1, p.c, p.r, p.c + p.q, x_axis_1, max_x, x_axis_1});
    pulse_marks(p, param, p.c);
}

// Amplitude 0.5, jump at 0.3.
void step_sketch(int param) {
    // column(0.3) is 0.65 max_x; the direction (param 1) gets no marks, and the location is
    // measured from the window's middle.
    const int s = column(0.3);
    const int r = value_row(0.5);
    yellow_polyline({0, x_axis_1, s, x_axis_1, s, r, max_x, r});
    if (param == 0) {
        dimension(pixel(max_x * 0.8), x_axis_1, pixel(max_x * 0.8), r);
    } else if (param == 2) {
        const int below = height_row(3, 4);
        dimension(max_x / 2, below, s, below);
        guide(s, x_axis_1, s, below);
    }
}

// Ends 0.2 and 0.6 with the values -0.5 and 0.5.
void ramp_sketch(int param) {
    // Columns 0.6 and 0.8 max_x are t = 0.2 and 0.6; the values sit at three and one quarter of
    // view_height, not through value_row.
    const int a = pixel(max_x * 0.6);
    const int b = pixel(max_x * 0.8);
    const int low = pixel(0.75 * view_height);
    const int high = pixel(0.25 * view_height);
    yellow_polyline({0, x_axis_1, a, x_axis_1, a, low, b, high, b, x_axis_1, max_x, x_axis_1});
    switch (param) {
        case 0: {
            const int row = height_row(3, 16);
            dimension(y_axis, row, a, row);
            guide(a, row, a, x_axis_1);
            break;
        }
        case 1: {
            const int row = height_row(13, 16);
            dimension(y_axis, row, b, row);
            guide(b, row, b, x_axis_1);
            break;
        }
        case 2:
            dimension(pixel(max_x * 0.55), x_axis_1, pixel(max_x * 0.55), low);
            guide(y_axis, low, a, low);
            break;
        case 3:
            dimension(pixel(max_x * 0.85), x_axis_1, pixel(max_x * 0.85), high);
            guide(b, high, pixel(max_x * 0.9), high);
            break;
    }
}

// Centre 0.1, half width 0.1, height 0.75, over the visible window; the
// curve's points are kept in tcorner_low.
void sinc_sketch(int param) {
    // One sample per column from t = -1; the rows omit value_row's 0.95, and the pairs fill
    // tcorner_low, which needs 2 max_x entries.
    const double inc = 2.0 / max_x;
    double t = -1.0;
    for (int j = 0; j < max_x; ++j) {
        const double y = (t - 0.1) * 3.14159 / 0.1;
        const double v = y == 0 ? 0.75 : 0.75 * std::sin(y) / y;
        tcorner_low[2 * j] = static_cast<int16_t>(j);
        tcorner_low[2 * j + 1] = static_cast<int16_t>(pixel(x_axis_1 - x_axis_1 * v));
        t += inc;
    }
    setcolor(kShapeColour);
    drawpoly1(max_x, tcorner_low);

    const int c = pixel(max_x * 0.55);
    const int below = height_row(3, 4);
    switch (param) {
        case 0:
            dimension(y_axis, below, c, below);
            guide(c, 0, c, below);
            break;
        case 1: {
            // 0.6 max_x is t = 0.2, the first zero: centre 0.1 plus the half width 0.1.
            const int zero = pixel(max_x * 0.6);
            dimension(c, below, zero, below);
            guide(c, x_axis_1, c, below);
            guide(zero, x_axis_1, zero, below);
            break;
        }
        case 2:
            // The peak row is x_axis_1 * (1 - 0.75), a quarter of x_axis_1, so the arrow spans
            // exactly the height.
            dimension(c, x_axis_1 * 4 / 16, c, x_axis_1);
            break;
    }
}
