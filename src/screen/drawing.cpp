#include "screen/drawing.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "base/layout.h"
#include "base/scratch.h"
#include "platform/graphics/graphics.h"
#include "platform/graphics/screen_text.h"

namespace {

// Digits beyond 17 add nothing to a double.
constexpr int kMaxDigits = 17;
// Room fwk_gcvt needs for kMaxDigits digits.
constexpr int kNumberSize = kMaxDigits + 8;

// Points per drawpoly call; long plots are drawn in pieces of this size.
constexpr int kPolyChunk = 500;

// Impulse arrows: 42 pixels per unit of area, at most 42 up and 40 down.
constexpr double kImpulseScale = 42.0;
constexpr int kImpulseUp = -42;
constexpr int kImpulseDown = 40;
// Shortest double-headed arrow that still has room for both heads.
constexpr int kDoubleMin = 12;

// The arrow length in rows, clamped while still a double, so that an area
// far out of range cannot overflow the conversion to int.
int impulse_rows(double height) {
    const double rows = -height * kImpulseScale;
    if (std::isnan(rows)) return 0;
    if (rows > kImpulseDown) return kImpulseDown;
    if (rows < kImpulseUp) return kImpulseUp;
    return static_cast<int>(rows);
}

int axis_row(int axis) {
    switch (axis) {
        case 1:
            return x_axis_1;
        case 2:
            return x_axis_2;
        case 3:
            return x_axis_3;
        default:
            return -1;
    }
}

void impulse_text_style() {
    settextjustify(LEFT_TEXT, CENTER_TEXT);
    settextstyle(SMALL_FONT, HORIZ_DIR, T_SIZE);
}

// The area beside an impulse of arrow length q whose shaft ends at row top.
void impulse_label(int location, int top, int q, double height, int number_color) {
    int text_y;
    if (height >= 0)
        text_y = top - 5;
    else
        text_y = q > 20 ? top + 2 : top + 4;
    setcolor(number_color);
    outtextxy(location + 5, text_y, gcvtk(height, 3, qv_ctemp1));
}

// Tick labels are centred under or beside their ticks, far enough out that
// the digits of our font never touch the 5-pixel tick marks: a label centred
// 5 rows under the axis would start on the tick's last row, and a
// minus-signed label centred 12 columns right of the vertical axis would start
// against its tick.
constexpr int kHorizontalLabelRow = 7;
constexpr int kVerticalLabelColumn = 12;
constexpr int kVerticalLabelClear = 5;

void horizontal_tick_label(int x, int location, const char* text) {
    const fwk::UnreadText figures;  // read off the axis, not aloud
    outtextxy(x, location + kHorizontalLabelRow, text);
}

void vertical_tick_label(int c, int y, const char* text) {
    const int centre =
        std::max(c + kVerticalLabelColumn, c + kVerticalLabelClear + textwidth(text) / 2);
    const fwk::UnreadText figures;
    outtextxy(centre, y, text);
}

// A tick value's label, as fwk_gcvt writes it with two digits. draw_box
// labels the same few values every time (and the slide redraws its windows
// at every step), so each value's text is made once.
char* tick_text(double v, char* label) {
    struct Known {
        double value;
        char text[kNumberSize];
    };
    static std::vector<Known> known;
    for (const Known& k : known)
        if (k.value == v) return std::strcpy(label, k.text);
    fwk_gcvt(v, 2, label);
    if (known.size() < 256) {
        known.push_back({v, {}});
        std::strcpy(known.back().text, label);
    }
    return label;
}

}  // namespace

void draw_box(int location, const int* SQUARE, box_numbers numbers) {
    setcolor(7);
    setfillstyle(SOLID_FILL, 7);
    fillpoly(5, SQUARE);

    setcolor(0);
    line(0, location, max_x, location);
    // Half a window slot either way from the axis overshoots the bottom of
    // window 3 into the message panels, so the axis stops at the window's
    // own top and bottom rows.
    const int axis_top = std::max(location - view_height / 2, SQUARE[1]);
    const int axis_bottom = std::min(location + view_height / 2, SQUARE[5]);
    line(y_axis, axis_top, y_axis, axis_bottom);

    if (numbers == box_numbers::axes_only) return;
    const bool vertical_labels = numbers == box_numbers::both_axes;

    settextjustify(CENTER_TEXT, CENTER_TEXT);
    setusercharsize(2, 3, 1, 1);
    settextstyle(SMALL_FONT, HORIZ_DIR, 0);

    const int c = max_x / 2;
    const int s = max_x / 20;
    const int t = view_height / 8;
    const int top = location - view_height / 2;
    const int bottom = static_cast<int>(location + view_height / 2.5);
    char label[kNumberSize];

    // The values are summed step by step, so the last tick of each direction
    // lands near +-1 rather than on it; the 0.99 bounds leave that tick, the
    // window's edge, without a label.
    double v = 0.0;
    for (int x = c; x <= max_x; x += s) {
        line(x, location - 2, x, location + 2);
        if (v != 0 && v < 0.99) horizontal_tick_label(x, location, tick_text(v, label));
        v += 0.1;
    }
    v = 0.0;
    for (int x = c; x >= 0; x -= s) {
        line(x, location - 2, x, location + 2);
        if (v != 0 && v > -0.99) horizontal_tick_label(x, location, tick_text(v, label));
        v -= 0.1;
    }
    v = 0.0;
    for (int y = location; y >= top; y -= t) {
        line(c - 2, y, c + 2, y);
        if (vertical_labels && v != 0 && v < 0.99) vertical_tick_label(c, y, tick_text(v, label));
        v += 0.25;
    }
    v = 0.0;
    for (int y = location; y <= bottom; y += t) {
        line(c - 2, y, c + 2, y);
        if (vertical_labels && v != 0 && v > -0.99) vertical_tick_label(c, y, tick_text(v, label));
        v -= 0.25;
    }

    setusercharsize(1, 1, 1, 1);
}

void draw_arrow_head(int x, int y, int direction) {
    // The two back corners relative to the tip, for up, right, down, left.
    static constexpr int kCorners[4][4] = {
        {3, 6, -3, 6}, {-6, 3, -6, -3}, {-3, -6, 3, -6}, {6, -3, 6, 3}};
    if (direction < 0 || direction > 3) return;
    const int* d = kCorners[direction];
    ARROW_HEAD[0] = x;
    ARROW_HEAD[1] = y;
    ARROW_HEAD[2] = x + d[0];
    ARROW_HEAD[3] = y + d[1];
    ARROW_HEAD[4] = x + d[2];
    ARROW_HEAD[5] = y + d[3];
    ARROW_HEAD[6] = x;
    ARROW_HEAD[7] = y;
    fillpoly(4, ARROW_HEAD);
}

void qv_draw_impulse(int axis, int location, double height, int line_color, int number_color) {
    impulse_text_style();
    setfillstyle(SOLID_FILL, line_color);
    const int a = axis_row(axis);
    if (a < 0) return;

    setcolor(line_color);
    const int q = impulse_rows(height);
    const int top = a + q;
    line(location, a, location, top);
    if (height >= 0)
        draw_arrow_head(location, top - 6, 0);
    else
        draw_arrow_head(location, top + 6, 2);
    impulse_label(location, top, q, height, number_color);
}

void qv_draw_double_impulse(int axis, int location, double height, int line_color,
                            int number_color) {
    impulse_text_style();
    setfillstyle(SOLID_FILL, line_color);
    const int a = axis_row(axis);
    if (a < 0) return;

    setcolor(line_color);
    int q = impulse_rows(height);
    if (q > 0 && q < kDoubleMin)
        q = kDoubleMin;
    else if (q < 0 && q > -kDoubleMin)
        q = -kDoubleMin;
    const int top = a + q;
    line(location, a, location, top);
    if (height >= 0) {
        draw_arrow_head(location, top - 6, 0);
        draw_arrow_head(location, top, 0);
    } else {
        draw_arrow_head(location, top + 6, 2);
        draw_arrow_head(location, top, 2);
    }
    impulse_label(location, top, q, height, number_color);
}

void draw_conv_imp(int j, double iisum) {
    impulse_text_style();
    if (iisum == 0) return;
    // The result's area is written in full, sign included, not in gcvtk's
    // short form.
    char text[kNumberSize];
    fwk_gcvt(iisum, 3, text);
    if (iisum > 0) {
        line(j, x_axis_3, j, top_3 + 4);
        draw_arrow_head(j, top_3 + 3, 0);
        outtextxy(j + 5, top_3 + 5, text);
    } else {
        line(j, x_axis_3, j, bot_3 - 8);
        draw_arrow_head(j, bot_3 - 6, 2);
        outtextxy(j + 5, bot_3 - 10, text);
    }
}

char* gcvtk(double value, int ndec, char* buf) {
    const double a = std::fabs(value);
    if (a < 1e-9) return fwk_gcvt(0.0, 1, buf);
    if (a < 0.01) {
        // One digit and a one-digit exponent keep the label short beside the
        // arrow. Rounding to one digit may carry into the next power of ten
        // (0.0096 becomes 1e-2), so the exponent is read after rounding.
        char e[16];
        std::snprintf(e, sizeof e, "%.0e", a);
        const int n = -std::atoi(e + 2);
        buf[0] = e[0];
        buf[1] = 'e';
        buf[2] = '-';
        buf[3] = static_cast<char>('0' + n);
        buf[4] = '\0';
        return buf;
    }
    if (a < 0.1) return fwk_gcvt(a, 1, buf);
    if (a < 1) return fwk_gcvt(a, 2, buf);
    return fwk_gcvt(a, ndec, buf);
}

char* fwk_gcvt(double value, int ndigit, char* buf) {
    const int digits = std::clamp(ndigit, 1, kMaxDigits);
    // %g already drops trailing zeros and a bare decimal point, and switches
    // to the exponent form outside 1e-4 .. 10^digits.
    std::snprintf(buf, static_cast<size_t>(digits) + 8, "%.*g", digits, value);
    return buf;
}

void drawpoly1(int num, const int* vert) {
    while (num > kPolyChunk) {
        drawpoly(kPolyChunk, vert);
        vert += 2 * kPolyChunk;
        num -= kPolyChunk;
    }
    if (num > 0) drawpoly(num, vert);
}

// The function records hold their pixel vertices as 16-bit pairs; each chunk
// is widened on its way to drawpoly.
void drawpoly1(int num, const int16_t* vert) {
    int wide[2 * kPolyChunk];
    while (num > 0) {
        const int n = num > kPolyChunk ? kPolyChunk : num;
        for (int i = 0; i < 2 * n; ++i) wide[i] = vert[i];
        drawpoly(n, wide);
        vert += 2 * n;
        num -= n;
    }
}

void save_screen() {
    getimage(max_x / 4, max_y / 4 + 18, (3 * max_x) / 4, (3 * max_y) / 4 + 45, menu_box_arrow);
    setfillstyle(SOLID_FILL, 1);
    setcolor(15);
    fillpoly(4, MENU_BOX);
}

void restore_screen() {
    putimage(max_x / 4, max_y / 4 + 18, menu_box_arrow, COPY_PUT);
}

double quant(double input) {
    const int h = max_x / 2;
    return std::trunc(h * input) / h;
}

int qv_max(int a, int b) {
    return a > b ? a : b;
}

int qv_min(int a, int b) {
    return a > b ? b : a;
}

char* fixed_2(float value, char* buf) {
    // A float has 24 significant bits and 100 needs 7: the product is exact
    // in a double, so rounding it to an integer, ties to even as printf
    // rounds, gives printf's digits.
    const double hundredths = static_cast<double>(value) * 100.0;
    if (!std::isfinite(hundredths) || std::fabs(hundredths) >= 1e15) {
        std::snprintf(buf, kFixed2Size, "%4.2f", static_cast<double>(value));
        return buf;
    }
    auto n = static_cast<long long>(std::nearbyint(std::fabs(hundredths)));
    char digits[24];
    int k = 0;
    digits[k++] = static_cast<char>('0' + n % 10);
    n /= 10;
    digits[k++] = static_cast<char>('0' + n % 10);
    n /= 10;
    digits[k++] = '.';
    do {
        digits[k++] = static_cast<char>('0' + n % 10);
        n /= 10;
    } while (n > 0);
    char* p = buf;
    if (std::signbit(value)) *p++ = '-';
    while (k > 0) *p++ = digits[--k];
    *p = '\0';
    return buf;
}

void draw_label_tab(const int* shadow, const int* tab) {
    setcolor(0);
    setfillstyle(SOLID_FILL, 7);
    drawpoly1(5, shadow);
    setfillstyle(SOLID_FILL, 8);
    fillpoly(5, tab);
}
