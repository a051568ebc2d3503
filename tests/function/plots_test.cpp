#include "function/plots.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/layout.h"
#include "platform/graphics/graphics.h"
#include "platform/graphics/screen_text.h"
#include "support/test_support.h"

namespace {

using fwk_test::count_colour;
using fwk_test::pixel;

// The banner box of window 1 or 2, inside its outline.
int banner_pixels(int window, int colour) {
    const int* b = window == 1 ? SQUARE_1L2 : SQUARE_2L2;
    return count_colour(0, b[0] + 1, b[1] + 1, b[2] - 1, b[5] - 1, colour);
}

TEST(Plots, UndefinedFunctionsShowTheirBanner) {
    fwk_test::start();
    draw_edit_windows_no3();
    // Frame and outline of each banner in the function's colour, the text too.
    EXPECT_EQ(pixel(0, SQUARE_1L2[0], SQUARE_1L2[1]), 12);
    EXPECT_EQ(pixel(0, SQUARE_2L2[0], SQUARE_2L2[1]), 10);
    EXPECT_GT(banner_pixels(1, 12), 60);
    EXPECT_GT(banner_pixels(2, 10), 60);
    // The names in the tabs, the tabs dark grey.
    EXPECT_GT(count_colour(0, 3, 2, 84, 21, 12), 10);
    EXPECT_GT(count_colour(0, 3, 107, 84, 123, 10), 10);
    EXPECT_EQ(pixel(0, 10, 4), 8);
    EXPECT_EQ(count_colour(0, 3, 211, 84, 230, 12) + count_colour(0, 3, 211, 84, 230, 10), 0);
    // The gap under the menu box is black.
    EXPECT_EQ(pixel(0, 300, 205), 0);
}

TEST(Plots, DefinedFunctionsAreDrawnInTheirWindows) {
    fwk_test::start();
    fwk_test::set_function_flat(st, {-2, 0, 2, 0});  // zero everywhere: a line on the axis
    fwk_test::set_function_flat(sl, {-2, 0, 0, 0, 0, 0.5, 2, 0.5},
                                {0.5, 1.0});  // a step and an impulse
    draw_edit_windows_no3();
    EXPECT_EQ(count_colour(0, 0, x_axis_1, 639, x_axis_1, 12), 640);
    EXPECT_NE(pixel(0, SQUARE_1L2[0], SQUARE_1L2[1]), 12) << "no banner over a defined x";
    // h's step in window 2: its high part 25 rows above window 2's axis.
    EXPECT_EQ(pixel(0, 500, x_axis_2 - 25), 10);
    EXPECT_EQ(pixel(0, 100, x_axis_2 - 25), 7);
    // The impulse at t = 0.5 reaches 42 rows above the axis.
    EXPECT_EQ(pixel(0, 480, x_axis_2 - 30), 10);
}

TEST(Plots, OnTopSwapsTheWindows) {
    fwk_test::start();
    fwk_test::set_function_flat(st, {-2, 0.4, 2, 0.4});
    on_top = QV_H;
    draw_edit_windows_no3();
    EXPECT_EQ(pixel(0, SQUARE_1L2[0], SQUARE_1L2[1]), 10);  // h's banner on top
    EXPECT_EQ(pixel(0, 600, x_axis_2 - 20), 12);            // x below
}

TEST(Plots, MarkersAndIgnoring) {
    struct Case {
        int marker, ignore;
        bool defined, curve, banner;
    } cases[] = {
        {1, 0, true, true, false},  {1, 1, true, false, true},   {0, 1, true, false, false},
        {1, 0, false, false, true}, {0, 0, false, false, false},
    };
    for (const Case& c : cases) {
        fwk_test::start();
        if (c.defined) fwk_test::set_function_flat(st, {-2, 0.4, 2, 0.4});
        draw_edit_windows_no3();
        draw_function(1, QV_X, c.marker, c.ignore);
        EXPECT_EQ(pixel(0, 600, x_axis_1 - 20) == 12, c.curve) << c.marker << c.ignore << c.defined;
        EXPECT_EQ(banner_pixels(1, 12) > 0, c.banner) << c.marker << c.ignore << c.defined;
    }
}

// With -hf every name reads in f: the tabs, the banners, window 3's tab
// naming the result, and the letter at the end of each axis.
TEST(Plots, FrequencyWordingAndWindowThree) {
    fwk_test::start({"-hf"});
    draw_edit_windows_2();
    EXPECT_EQ(fwk::screen_text(0), (std::vector<std::string>{"x(f)", "x(f) Not Defined", "h(f)",
                                                             "h(f) Not Defined", "y(f)"}));
    // The result's name is in yellow in window 3's tab.
    EXPECT_GT(count_colour(0, 3, 211, 84, 230, 14), 10);
    // The axis letter (a picture, not read out): black, and exactly the ink
    // of an "f" at size 4 centred 8 rows above the axis, 10 from the right.
    setactivepage(1);
    cleardevice();
    settextstyle(SMALL_FONT, HORIZ_DIR, 4);
    settextjustify(CENTER_TEXT, CENTER_TEXT);
    setcolor(15);
    outtextxy(630, x_axis_3 - 8, "f");
    setactivepage(0);
    int ink = 0, wrong = 0;
    for (int y = x_axis_3 - 20; y < x_axis_3; ++y) {
        for (int x = 610; x < 640; ++x) {
            ink += pixel(1, x, y) == 15;
            wrong += (pixel(0, x, y) == 0) != (pixel(1, x, y) == 15);
        }
    }
    EXPECT_GT(ink, 3);
    EXPECT_EQ(wrong, 0);
}

TEST(Plots, LowerWindowsOnlyLeaveWindowOneAlone) {
    fwk_test::start();
    fwk_test::set_function_flat(sl, {-2, 0.4, 2, 0.4});
    draw_edit_windows_no3();
    putpixel(100, 30, 5);   // a drawing in progress in window 1
    putpixel(100, 130, 5);  // something over window 2
    draw_edit_windows_no13();
    EXPECT_EQ(pixel(0, 100, 30), 5);
    EXPECT_EQ(pixel(0, 100, 130), 7);             // redrawn
    EXPECT_EQ(pixel(0, 100, x_axis_2 - 20), 10);  // with h's line
}

}  // namespace
