#include "screen/drawing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "base/layout.h"
#include "platform/graphics/graphics.h"
#include "support/test_support.h"

namespace {

using fwk_test::bounding_box;
using fwk_test::Box;
using fwk_test::count_colour;
using fwk_test::pixel;

// Pixels of one colour, as (x, y) in row order.
using Ink = std::vector<std::pair<int, int>>;

Ink ink(int page, int left, int top, int right, int bottom, int colour) {
    Ink out;
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x)
            if (pixel(page, x, y) == colour) out.emplace_back(x, y);
    return out;
}

// The same pixels moved so that their bounding box starts at (0, 0).
Ink shape(Ink in) {
    int left = 640, top = 350;
    for (const auto& [x, y] : in) left = std::min(left, x), top = std::min(top, y);
    for (auto& [x, y] : in) x -= left, y -= top;
    return in;
}

// The ink of text written at (x, y) with the current text settings, drawn on
// page 1 so that page 0 stays as the routine under test left it.
Ink reference_text(const char* text, int colour, int x, int y) {
    setactivepage(1);
    cleardevice();
    setcolor(colour);
    outtextxy(x, y, text);
    Ink out = ink(1, 0, 0, 639, 349, colour);
    setactivepage(0);
    return out;
}

void impulse_text_settings() {
    settextjustify(LEFT_TEXT, CENTER_TEXT);
    settextstyle(SMALL_FONT, HORIZ_DIR, T_SIZE);
}

void tick_label_settings() {
    settextjustify(CENTER_TEXT, CENTER_TEXT);
    setusercharsize(2, 3, 1, 1);
    settextstyle(SMALL_FONT, HORIZ_DIR, 0);
}

std::vector<uint8_t> snapshot(int page) {
    const uint8_t* p = page_pixels(page);
    return std::vector<uint8_t>(p, p + kScreenWidth * kScreenHeight);
}

// Number of pixels of a page that differ from a snapshot inside a rectangle.
int changed(const std::vector<uint8_t>& before, int page, int left, int top, int right,
            int bottom) {
    int n = 0;
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x) n += pixel(page, x, y) != before[y * kScreenWidth + x];
    return n;
}

// A fresh start with page 0 black, active and visible.
void blank_start() {
    fwk_test::start();
    setactivepage(0);
    cleardevice();
}

// ---------------------------------------------------------------- numbers

TEST(FwkGcvt, FormatsLikePrintfGWithoutTrailingZeros) {
    struct Case {
        double value;
        int ndigit;
        const char* text;
    } cases[] = {{0.1, 2, "0.1"},
                 {0.25, 2, "0.25"},
                 {-0.75, 2, "-0.75"},
                 {0.0, 1, "0"},
                 {12.345, 3, "12.3"},
                 {-2.5, 3, "-2.5"},
                 {1.0, 3, "1"},
                 {100.0, 3, "100"},
                 {0.996, 2, "1"},
                 {999.6, 3, "1e+03"},
                 {1234.5, 3, "1.23e+03"},
                 {0.0001234, 3, "0.000123"},
                 {1.234e-5, 3, "1.23e-05"},
                 {0.096, 1, "0.1"},
                 {-0.0625, 3, "-0.0625"}};
    for (const Case& c : cases) {
        char buf[32];
        std::memset(buf, 'x', sizeof buf);
        EXPECT_EQ(fwk_gcvt(c.value, c.ndigit, buf), buf);
        EXPECT_STREQ(buf, c.text) << c.value << " with " << c.ndigit << " digits";
    }
}

TEST(FwkGcvt, TickValuesSummedInTenthsReadAsOneDecimal) {
    // draw_box sums its label values; 0.1 added three times is
    // 0.30000000000000004 and must still read "0.3".
    const char* right[] = {"0.1", "0.2", "0.3", "0.4", "0.5", "0.6", "0.7", "0.8", "0.9"};
    const char* left[] = {"-0.1", "-0.2", "-0.3", "-0.4", "-0.5", "-0.6", "-0.7", "-0.8", "-0.9"};
    double up = 0.0, down = 0.0;
    char buf[16];
    for (int i = 0; i < 9; ++i) {
        up += 0.1;
        down -= 0.1;
        EXPECT_STREQ(fwk_gcvt(up, 2, buf), right[i]);
        EXPECT_STREQ(fwk_gcvt(down, 2, buf), left[i]);
    }
}

TEST(Gcvtk, ShortTextOfTheMagnitude) {
    struct Case {
        double value;
        const char* text;
    } cases[] = {{-0.5, "0.5"},
                 {0.0004, "4e-4"},
                 {2e-10, "0"},
                 {0.0, "0"},
                 {12.345, "12.3"},
                 {-12.345, "12.3"},
                 {0.0096, "1e-2"},
                 {0.005, "5e-3"},
                 {1e-9, "1e-9"},
                 {9.9e-10, "0"},
                 {-0.0004, "4e-4"},
                 {0.01, "0.01"},
                 {0.096, "0.1"},
                 {0.123, "0.12"},
                 {0.996, "1"},
                 {1.0, "1"},
                 {3.14159, "3.14"},
                 {0.05, "0.05"},
                 // 0.0095 is stored just below 0.0095: one digit is 9, not a rounded-up 1e-2.
                 {0.0095, "9e-3"}};
    for (const Case& c : cases) {
        char buf[32];
        EXPECT_EQ(gcvtk(c.value, 3, buf), buf);
        EXPECT_STREQ(buf, c.text) << c.value;
    }
}

TEST(Quant, MovesTowardZeroOntoTheColumnGrid) {
    fwk_test::start();
    struct Case {
        double input, expected;
    } cases[] = {{0.5, 160 / 320.0}, {3.7 / 320, 3 / 320.0}, {-3.7 / 320, -3 / 320.0},
                 {0.0031, 0.0},      {-0.0031, 0.0},         {1.0, 1.0},
                 {-2.0, -2.0},       {0.99999, 319 / 320.0}, {0.0, 0.0}};
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(quant(c.input), c.expected) << c.input;
}

TEST(MaxMin, PickTheLargerAndTheSmaller) {
    struct Case {
        int a, b, max, min;
    } cases[] = {{3, 5, 5, 3}, {5, 3, 5, 3}, {-2, -7, -2, -7}, {4, 4, 4, 4}, {-1, 0, 0, -1}};
    for (const Case& c : cases) {
        EXPECT_EQ(qv_max(c.a, c.b), c.max) << c.a << ", " << c.b;
        EXPECT_EQ(qv_min(c.a, c.b), c.min) << c.a << ", " << c.b;
    }
}

// ---------------------------------------------------------------- arrows

TEST(DrawArrowHead, FilledTriangleBehindTheTip) {
    struct Case {
        int direction;
        int left, top, right, bottom;  // relative to the tip
    } cases[] = {{0, -3, 0, 3, 6}, {1, -6, -3, 0, 3}, {2, -3, -6, 3, 0}, {3, 0, -3, 6, 3}};
    for (const Case& c : cases) {
        blank_start();
        setcolor(13);
        setfillstyle(SOLID_FILL, 13);
        const int x = 100, y = 100;
        draw_arrow_head(x, y, c.direction);
        const Box b = bounding_box(0, 0, 0, 639, 349, 13);
        EXPECT_EQ(b.left, x + c.left) << "direction " << c.direction;
        EXPECT_EQ(b.top, y + c.top) << "direction " << c.direction;
        EXPECT_EQ(b.right, x + c.right) << "direction " << c.direction;
        EXPECT_EQ(b.bottom, y + c.bottom) << "direction " << c.direction;
        EXPECT_EQ(pixel(0, x, y), 13);
        // Filled, not just outlined: the middle of the base half is inked.
        EXPECT_EQ(pixel(0, x + (c.left + c.right) / 2, y + (c.top + c.bottom) / 2), 13);
    }
}

struct ImpulseCase {
    bool twin;  // qv_draw_double_impulse
    int axis;
    double height;
    int q;  // expected shaft length in rows, negative upward
};

int axis_row(int axis) {
    return axis == 1 ? x_axis_1 : axis == 2 ? x_axis_2 : x_axis_3;
}

void draw(const ImpulseCase& c, int location, int line_color, int number_color) {
    if (c.twin)
        qv_draw_double_impulse(c.axis, location, c.height, line_color, number_color);
    else
        qv_draw_impulse(c.axis, location, c.height, line_color, number_color);
}

TEST(Impulse, ShaftIs42RowsPerUnitClampedToTheWindow) {
    const ImpulseCase cases[] = {
        {false, 1, 1.0, -42},   {false, 2, 5.0, -42}, {false, 3, -1.0, 40}, {false, 2, -5.0, 40},
        {false, 1, 0.1, -4},    {false, 2, -0.1, 4},  {false, 2, 0.5, -21}, {false, 2, 1e300, -42},
        {false, 2, -1e300, 40}, {true, 2, 0.1, -12},  {true, 2, -0.1, 12},  {true, 1, 1.0, -42},
        {true, 3, -5.0, 40},    {true, 2, 0.5, -21},  {true, 2, -0.25, 12}};
    for (const ImpulseCase& c : cases) {
        blank_start();
        const int location = 200, a = axis_row(c.axis);
        draw(c, location, 12, 9);
        // The arrow, head included; the number stays right of it.
        const Box b = bounding_box(0, location - 3, 0, location + 3, 349, 12);
        const std::string what = (c.twin ? "double " : "single ") + std::to_string(c.height);
        if (c.q < 0) {
            EXPECT_EQ(b.bottom, a) << what;
            EXPECT_EQ(b.top, a + c.q - 6) << what;
        } else {
            EXPECT_EQ(b.top, a) << what;
            EXPECT_EQ(b.bottom, a + c.q + 6) << what;
        }
        EXPECT_EQ(pixel(0, location, a + c.q / 2), 12) << what;
        EXPECT_EQ(bounding_box(0, 0, 0, 639, 349, 9).left, location + 5) << what;
    }
}

TEST(Impulse, DoubleImpulseHasASecondHeadAtTheShaftsEnd) {
    for (bool twin : {false, true}) {
        blank_start();
        const int location = 200, a = x_axis_2;
        draw({twin, 2, 1.0, -42}, location, 12, 9);
        // The second head points up from the shaft's end at a - 42.
        const int beside = count_colour(0, location + 1, a - 41, location + 3, a - 37, 12);
        if (twin)
            EXPECT_GT(beside, 0);
        else
            EXPECT_EQ(beside, 0);
    }
}

TEST(Impulse, AreaWrittenUnsignedBesideTheArrow) {
    struct Case {
        ImpulseCase impulse;
        const char* text;
        int text_row;  // relative to the axis
    } cases[] = {{{false, 1, 1.0, -42}, "1", -42 - 5},
                 {{false, 2, -1.0, 40}, "1", 40 + 2},      // long arrow down
                 {{false, 2, -0.25, 10}, "0.25", 10 + 4},  // short arrow down
                 {{false, 3, 12.345, -42}, "12.3", -42 - 5},
                 {{false, 2, -0.0004, 0}, "4e-4", 0 + 4},
                 {{true, 2, 0.1, -12}, "0.1", -12 - 5},
                 {{true, 2, -0.25, 12}, "0.25", 12 + 4},
                 {{true, 2, -0.75, 31}, "0.75", 31 + 2}};
    for (const Case& c : cases) {
        blank_start();
        const int location = 300, a = axis_row(c.impulse.axis);
        draw(c.impulse, location, 12, 9);
        const Ink drawn = ink(0, 0, 0, 639, 349, 9);
        impulse_text_settings();
        EXPECT_EQ(drawn, reference_text(c.text, 9, location + 5, a + c.text_row))
            << c.impulse.height;
    }
}

TEST(Impulse, NothingOutsideTheThreeWindowsOrForAZeroResult) {
    blank_start();
    qv_draw_impulse(0, 200, 1.0, 12, 9);
    qv_draw_impulse(4, 200, 1.0, 12, 9);
    qv_draw_double_impulse(-1, 200, 1.0, 12, 9);
    setcolor(14);
    setfillstyle(SOLID_FILL, 14);
    draw_conv_imp(200, 0.0);
    EXPECT_EQ(count_colour(0, 0, 0, 639, 349, 0), 640 * 350);
}

TEST(DrawConvImp, FullHeightArrowWithTheSignedArea) {
    struct Case {
        double iisum;
        const char* text;
    } cases[] = {{0.75, "0.75"}, {1e-4, "0.0001"}, {-1.25, "-1.25"}, {-12.345, "-12.3"}};
    for (const Case& c : cases) {
        blank_start();
        setcolor(14);
        setfillstyle(SOLID_FILL, 14);
        const int j = 200;
        draw_conv_imp(j, c.iisum);
        const Box arrow = bounding_box(0, j - 3, 0, j + 3, 349, 14);
        int text_row;
        if (c.iisum > 0) {
            EXPECT_EQ(arrow.top, top_3 + 3) << c.iisum;
            EXPECT_EQ(arrow.bottom, x_axis_3) << c.iisum;
            text_row = top_3 + 5;
        } else {
            EXPECT_EQ(arrow.top, x_axis_3) << c.iisum;
            EXPECT_EQ(arrow.bottom, bot_3 - 6) << c.iisum;
            text_row = bot_3 - 10;
        }
        const Ink drawn = ink(0, j + 4, 0, 639, 349, 14);
        impulse_text_settings();
        EXPECT_EQ(drawn, reference_text(c.text, 14, j + 5, text_row)) << c.iisum;
    }
}

// ---------------------------------------------------------------- draw_box

struct Window {
    int location;
    const int* square;
};

TEST(DrawBox, AxesOnlyLeavesGreyWithTwoBlackAxes) {
    fwk_test::start();
    const Window windows[] = {{x_axis_1, SQUARE_1}, {x_axis_2, SQUARE_2}, {x_axis_3, SQUARE_3}};
    for (const Window& w : windows) {
        const std::vector<uint8_t> before = snapshot(0);
        draw_box(w.location, w.square, box_numbers::axes_only);
        const int top = w.square[1], bottom = w.square[5];
        // The horizontal axis across the screen and the vertical one down the
        // whole window, nothing else.
        EXPECT_EQ(count_colour(0, 0, top, 639, bottom, 0), 640 + 99) << w.location;
        EXPECT_EQ(count_colour(0, 0, top, 639, bottom, 7), 640 * 100 - 640 - 99) << w.location;
        for (int x : {0, 319, 321, 639}) EXPECT_EQ(pixel(0, x, w.location), 0);
        EXPECT_EQ(pixel(0, y_axis, top), 0);
        EXPECT_EQ(pixel(0, y_axis, bottom), 0);
        // Nothing outside the window: the axis of window 3 would otherwise
        // run on into the message panels.
        EXPECT_EQ(changed(before, 0, 0, 0, 639, top - 1), 0) << w.location;
        EXPECT_EQ(changed(before, 0, 0, bottom + 1, 639, 349), 0) << w.location;
    }
}

TEST(DrawBox, TicksEvery32ColumnsAnd13Rows) {
    for (box_numbers numbers : {box_numbers::both_axes, box_numbers::horizontal_axis}) {
        fwk_test::start();
        const int a = x_axis_2, c = 320;
        draw_box(a, SQUARE_2, numbers);
        for (int x = 0; x < 640; x += 32) {
            EXPECT_EQ(pixel(0, x, a - 2), 0) << x;
            EXPECT_EQ(pixel(0, x, a + 2), 0) << x;
            if (x != c) {
                EXPECT_EQ(pixel(0, x, a - 3), 7) << x;
            }
            EXPECT_EQ(pixel(0, x + 16, a - 2), 7) << x;
        }
        // Four ticks above the axis (the fourth on row 103, in the gap above
        // window 2), three below it.
        for (int y : {a - 39, a - 26, a - 13, a + 13, a + 26, a + 39}) {
            EXPECT_EQ(pixel(0, c - 2, y), 0) << y;
            EXPECT_EQ(pixel(0, c + 2, y), 0) << y;
            EXPECT_EQ(pixel(0, c - 3, y), 7) << y;
            EXPECT_EQ(pixel(0, c - 2, y + 1), 7) << y;
        }
        // Window 3 has no room for a tick 52 rows down: it would fall on the
        // message panel below.
        const std::vector<uint8_t> before = snapshot(0);
        draw_box(x_axis_3, SQUARE_3, numbers);
        EXPECT_EQ(changed(before, 0, 0, bot_3 + 1, 639, 349), 0);
    }
}

TEST(DrawBox, LabelsOnTheInnerTicksOnly) {
    fwk_test::start();
    const int a = x_axis_1, c = 320;
    draw_box(a, SQUARE_1, box_numbers::both_axes);
    tick_label_settings();
    for (int k = 1; k <= 9; ++k) {
        char text[8];
        // Right of the vertical axis 0.k, left of it -0.k, centred on the tick.
        for (int sign : {1, -1}) {
            const int x = c + sign * 32 * k;
            const Ink drawn = ink(0, x - 12, a + 3, x + 12, a + 9, 0);
            std::snprintf(text, sizeof text, sign > 0 ? "0.%d" : "-0.%d", k);
            EXPECT_EQ(shape(drawn), shape(reference_text(text, 15, 320, 175))) << text;
            EXPECT_NEAR(bounding_box(0, x - 12, a + 3, x + 12, a + 9, 0).centre_x(), x, 1.5)
                << text;
        }
    }
    // No label at the origin or at the window's edges.
    EXPECT_EQ(count_colour(0, c - 12, a + 3, c - 1, a + 10, 0), 0);
    EXPECT_EQ(count_colour(0, c + 1, a + 3, c + 4, a + 10, 0), 0);
    EXPECT_EQ(count_colour(0, 0, a + 3, 12, a + 12, 0), 0);
    EXPECT_EQ(count_colour(0, 627, a + 3, 639, a + 12, 0), 0);

    // The vertical ticks: 0.25, 0.5, 0.75 above, their negatives below, each
    // label level with its tick and right of the axis.
    const struct {
        int y;
        const char* text;
    } vertical[] = {{a - 39, "0.75"},  {a - 26, "0.5"},  {a - 13, "0.25"},
                    {a + 13, "-0.25"}, {a + 26, "-0.5"}, {a + 39, "-0.75"}};
    for (const auto& v : vertical) {
        const Ink drawn = ink(0, c + 3, v.y - 5, c + 26, v.y + 5, 0);
        EXPECT_EQ(shape(drawn), shape(reference_text(v.text, 15, 320, 175))) << v.text;
        EXPECT_NEAR(bounding_box(0, c + 3, v.y - 5, c + 26, v.y + 5, 0).centre_y(), v.y, 1)
            << v.text;
    }
    setusercharsize(1, 1, 1, 1);

    // In window 2 the top tick (value 1) lies in the gap above the window:
    // no label reaches into the window there.
    draw_box(x_axis_2, SQUARE_2, box_numbers::both_axes);
    EXPECT_EQ(count_colour(0, c + 3, top_2, c + 26, top_2 + 4, 0), 0);
}

TEST(DrawBox, HorizontalAxisLeavesTheVerticalTicksUnlabelled) {
    for (box_numbers numbers : {box_numbers::both_axes, box_numbers::horizontal_axis}) {
        fwk_test::start();
        const int a = x_axis_1, c = 320;
        draw_box(a, SQUARE_1, numbers);
        const int beside_axis = count_colour(0, c + 3, 0, c + 24, a - 1, 0) +
                                count_colour(0, c + 3, a + 1, c + 24, bot_1, 0);
        if (numbers == box_numbers::both_axes)
            EXPECT_GT(beside_axis, 0);
        else
            EXPECT_EQ(beside_axis, 0);
        // The horizontal ticks keep their labels either way.
        EXPECT_GT(count_colour(0, c + 32 - 8, a + 3, c + 32 + 8, a + 12, 0), 0);
    }
}

TEST(DrawBox, LabelsNeverTouchTheAxesOrTicks) {
    for (box_numbers numbers : {box_numbers::both_axes, box_numbers::horizontal_axis}) {
        fwk_test::start();
        const int a = x_axis_1, c = 320;
        draw_box(a, SQUARE_1, numbers);
        // Every black pixel that is neither axis nor tick is a label's; none
        // of them may sit next to an axis or tick pixel.
        auto structure = [&](int x, int y) {
            if (y == a || x == c) return true;
            if (x % 32 == 0 && y >= a - 2 && y <= a + 2) return true;
            const int dy = y - a;
            return x >= c - 2 && x <= c + 2 && dy % 13 == 0 && dy >= -52 && dy <= 39;
        };
        int labels = 0;
        for (int y = 0; y <= bot_1; ++y)
            for (int x = 0; x < 640; ++x) {
                if (pixel(0, x, y) != 0 || structure(x, y)) continue;
                ++labels;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx)
                        EXPECT_FALSE(structure(x + dx, y + dy))
                            << "label pixel (" << x << ", " << y << ") touches a tick or axis";
            }
        EXPECT_GT(labels, 0);
    }
}

// ---------------------------------------------------------------- drawpoly1

// A square wave of num points, one column further every two points: each
// odd point i starts a vertical segment in column 10 + (i + 1) / 2, so a
// missing segment shows as an empty column at row 125.
std::vector<int> square_wave(int num) {
    std::vector<int> v;
    for (int i = 0; i < num; ++i) {
        v.push_back(10 + (i + 1) / 2);
        v.push_back((i / 2) % 2 == 0 ? 100 : 150);
    }
    return v;
}

TEST(Drawpoly1, PiecesOf500PointsLeaveTheJoinsOut) {
    struct Case {
        int num;
        std::vector<int> missing;  // points i whose segment to i + 1 is not drawn
    } cases[] = {{1200, {499, 999}}, {500, {}}, {501, {499}}, {1000, {499}}, {1001, {499, 999}}};
    for (const Case& c : cases) {
        blank_start();
        setcolor(15);
        const std::vector<int> pts = square_wave(c.num);
        drawpoly1(c.num, pts.data());
        for (int i = 1; i < c.num + 1; i += 2) {
            const bool drawn = i + 1 < c.num &&
                               std::find(c.missing.begin(), c.missing.end(), i) == c.missing.end();
            EXPECT_EQ(pixel(0, 10 + (i + 1) / 2, 125), drawn ? 15 : 0)
                << c.num << " points, segment from point " << i;
        }
        // The first point of every piece is still drawn.
        for (int i : c.missing) EXPECT_EQ(pixel(0, pts[2 * i + 2], pts[2 * i + 3]), 15);
        // Nothing beyond the last point.
        EXPECT_EQ(count_colour(0, pts[2 * c.num - 2] + 1, 0, 639, 349, 15), 0) << c.num;
    }
}

TEST(Drawpoly1, NoPointsDrawNothing) {
    blank_start();
    setcolor(15);
    const std::vector<int> pts = square_wave(4);
    drawpoly1(0, pts.data());
    EXPECT_EQ(count_colour(0, 0, 0, 639, 349, 0), 640 * 350);
}

// ---------------------------------------------------------------- save/restore

// A pattern of every colour over and around the menu rectangle.
void paint_pattern(int seed) {
    for (int y = 90; y <= 320; ++y)
        for (int x = 140; x <= 500; ++x) putpixel(x, y, (x * 7 + y * 3 + seed) % 16);
}

TEST(SaveScreen, BlanksTheMenuRectangleAndRestoresWhatWasUnder) {
    fwk_test::start();
    const std::vector<uint8_t> page0 = snapshot(0);
    // On page 1, to see that neither routine strays to the other page.
    setactivepage(1);
    const int left = 160, top = 105, right = 480, bottom = 306;
    // The second round saves over the first: restoring must give back the
    // second pattern.
    for (int seed : {0, 5}) {
        paint_pattern(seed);
        const std::vector<uint8_t> under = snapshot(1);
        save_screen();
        EXPECT_EQ(count_colour(1, left + 1, top + 1, right - 1, bottom - 1, 1),
                  (right - left - 1) * (bottom - top - 1));
        EXPECT_EQ(count_colour(1, left, top, right, top, 15), right - left + 1);
        EXPECT_EQ(count_colour(1, left, bottom, right, bottom, 15), right - left + 1);
        EXPECT_EQ(count_colour(1, left, top, left, bottom, 15), bottom - top + 1);
        EXPECT_EQ(count_colour(1, right, top, right, bottom, 15), bottom - top + 1);
        const int outside =
            changed(under, 1, 0, 0, 639, 349) - changed(under, 1, left, top, right, bottom);
        EXPECT_EQ(outside, 0);
        // Whatever a menu draws meanwhile goes again.
        setfillstyle(SOLID_FILL, 4);
        fillpoly(4, MENU_BOX);
        restore_screen();
        EXPECT_EQ(changed(under, 1, 0, 0, 639, 349), 0) << "seed " << seed;
    }
    EXPECT_EQ(getactivepage(), 1);
    EXPECT_EQ(changed(page0, 0, 0, 0, 639, 349), 0);
    setactivepage(0);
}

}  // namespace

// The slide's time labels: the same text as "%4.2f" for every time a slide
// shows (a float advanced by 2/640 per step), for exact ties (rounded to
// even), signs, zeros and values printf writes with many digits.
TEST(Fixed2, WritesWhatPrintfWrites) {
    std::vector<float> values = {0.0f,   -0.0f,      0.125f,  0.375f,  -0.125f, -0.625f,
                                 1e-9f,  -1e-9f,     0.005f,  -0.005f, 0.995f,  3.999f,
                                 9.995f, 123456.78f, -7.125f, 1e12f,   -3e14f};
    float t = 3.0f * 320 / 640 * 2 - 4 - 5.0f / 320;  // a slide's start, as the run computes it
    for (int n = 0; n < 2000; ++n, t += static_cast<float>(2.0 / 640)) values.push_back(t);
    uint32_t seed = 12345;
    for (int n = 0; n < 5000; ++n) {
        seed = seed * 1664525u + 1013904223u;
        values.push_back((static_cast<float>(seed >> 8) / 16777216.0f - 0.5f) * 16.0f);
    }
    for (float v : values) {
        char want[64], have[kFixed2Size];
        std::snprintf(want, sizeof want, "%4.2f", static_cast<double>(v));
        EXPECT_STREQ(fixed_2(v, have), want) << "for " << v;
    }
}
