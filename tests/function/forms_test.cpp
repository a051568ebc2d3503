/*
 * Tests how function records are tidied, converted between value form (corner_hi, impl_hi) and
 * pixel form (corner, impl), refused with an error panel when out of range, and cleared. Each test
 * fills st (x) or sl (h) with set_function, calls one routine and compares the lists, or pixels of
 * the error panel. The expected arrays fix the pixel mapping: t becomes column (t + 1) * 320, and
 * a value v becomes row 51 - 50v. Impulse areas are copied through unscaled.
 */
#include "function/forms.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "base/layout.h"
#include "function/plots.h"
#include "platform/graphics/console.h"
#include "platform/graphics/graphics.h"
#include "support/test_support.h"

namespace {

using fwk_test::Pairs;

// Unlike a filter on drawn points, this keeps every vertex, the ones on the axis included, in list
// order.
Pairs vertices_of(const fwk_function& f) {
    Pairs out;
    for (int k = 0; k < f.vertices; ++k)
        out.push_back({f.corner_hi[2 * k], f.corner_hi[2 * k + 1]});
    return out;
}

struct TidyCase {
    const char* what;
    Pairs in;
    Pairs out;
};

// The first case traces the rule. Both ends are 0, so (-2, 0) is put before the list and (1.9, 0)
// after it. (1, 0) then lies on the line from (0.5, 0) to (1.9, 0) and is removed. The straight
// run shows that one pass never removes two neighbours. (-1, 0) goes, (0, 0) stays, and (1, 0)
// goes.
TEST(Forms, ExtensionAndOnePassOfRemoval) {
    const TidyCase cases[] = {
        {"extended at both ends, (1, 0) dropped",
         {{-1, 0}, {0, 0.5}, {0.5, 0}, {1, 0}},
         {{-2, 0}, {-1, 0}, {0, 0.5}, {0.5, 0}, {1.9, 0}}},
        {"two vertices: no extension", {{-1, 0.5}, {1, 0.5}}, {{-1, 0.5}, {1, 0.5}}},
        {"falling list: no extension, removal still runs",
         {{1, 0}, {0, 0}, {-1, 0}},
         {{1, 0}, {-1, 0}}},
        {"a standard shape from -2 to 2 is left as it is",
         {{-2, 0}, {0.3, 0}, {0.3, 0.7}, {0.7, 0.7}, {0.7, 0}, {2, 0}},
         {{-2, 0}, {0.3, 0}, {0.3, 0.7}, {0.7, 0.7}, {0.7, 0}, {2, 0}}},
        {"every other vertex of a straight run in one pass",
         {{-2, 0}, {-1, 0}, {0, 0}, {1, 0}, {2, 0}},
         {{-2, 0}, {0, 0}, {2, 0}}},
        {"a repeated vertex loses one copy",
         {{-2, 0}, {0, 0.5}, {0, 0.5}, {2, 0}},
         {{-2, 0}, {0, 0.5}, {2, 0}}},
        {"a vertex between neighbours of equal t is kept",
         {{-2, 0}, {0, 0}, {0, 0.5}, {0, 1}, {2, 0}},
         {{-2, 0}, {0, 0}, {0, 0.5}, {0, 1}, {2, 0}}},
        {"a vertex 0.001 off the line is kept",
         {{-2, 0}, {0, 0.001}, {2, 0}},
         {{-2, 0}, {0, 0.001}, {2, 0}}},
        // Ends that are not 0 are closed straight below themselves, as the
        // function is 0 outside its list anyway.
        {"a flat top keeps its height and width",
         {{-1, 0.5}, {0, 0.5}, {1, 0.5}},
         {{-1, 0}, {-1, 0.5}, {1, 0.5}, {1, 0}}},
        {"a jump at the start, a zero end",
         {{-0.5, -0.8}, {0, 0.2}, {0.5, 0}},
         {{-0.5, 0}, {-0.5, -0.8}, {0, 0.2}, {0.5, 0}, {1.9, 0}}},
        {"a zero start, a drop at the end",
         {{-1.5, 0}, {0, 0.3}, {1.2, 0.9}},
         {{-2, 0}, {-1.5, 0}, {0, 0.3}, {1.2, 0.9}, {1.2, 0}}},
        {"ends beyond -1.9 and 1.9 are left as they are",
         {{-1.95, 0.5}, {0, 0.1}, {1.95, 0.5}},
         {{-1.95, 0.5}, {0, 0.1}, {1.95, 0.5}}},
    };
    // fwk_test::start with no keys resets the records before each case.
    for (const TidyCase& c : cases) {
        fwk_test::start();
        fwk_test::set_function(st, c.in);
        tidy_function(st);
        EXPECT_EQ(st.defined, 1) << c.what;
        const Pairs got = vertices_of(st);
        ASSERT_EQ(got.size(), c.out.size()) << c.what;
        for (size_t k = 0; k < got.size(); ++k) {
            EXPECT_DOUBLE_EQ(got[k].first, c.out[k].first) << c.what << " #" << k;
            EXPECT_DOUBLE_EQ(got[k].second, c.out[k].second) << c.what << " #" << k;
        }
    }
}

// The 41 points are collinear. Eight passes of tidying leave only the two ends. The end is checked
// with a tolerance because -2 + 40 * 0.1 carries rounding error.
TEST(Forms, RepeatedTidyingLeavesAStraightLineAsItsEnds) {
    fwk_test::start();
    Pairs line;
    for (int i = 0; i <= 40; ++i) line.push_back({-2 + i * 0.1, -0.5 + i * 0.025});
    fwk_test::set_function(sl, line);
    for (int i = 0; i < 8; ++i) tidy_function(sl);
    const Pairs got = vertices_of(sl);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_DOUBLE_EQ(got[0].first, -2);
    EXPECT_NEAR(got[1].first, 2, 1e-12);
}

// A smooth curve with a small peak (0.0062 V): tidied once, it then stays
// exactly as it is through any number of redraws of the windows.
TEST(Forms, RedrawsNeverChangeAFunction) {
    fwk_test::start({"-md"});
    Pairs curve;
    for (int i = 0; i <= 400; ++i) {
        const double t = -1 + i * 0.005;
        curve.push_back({t, 0.0062 * std::exp(-t * t * 20)});
    }
    fwk_test::set_function(st, curve);
    fwk_test::set_function(sl, {{-0.5, 0.5}, {0.5, 0.5}});
    tidy_function(st);
    tidy_function(sl);
    const Pairs x = vertices_of(st), h = vertices_of(sl);
    // The peak must survive the tidying, so the redraw check below runs on a curve that is not
    // flat.
    double peak = 0;
    for (const auto& v : x) peak = std::max(peak, v.second);
    EXPECT_GT(peak, 0.006);
    // Fifty redraws of both window sets. Any write back into the value form would show in the
    // exact comparison that follows.
    for (int i = 0; i < 50; ++i) {
        draw_edit_windows_no3();
        draw_edit_windows_2();
    }
    EXPECT_EQ(vertices_of(st), x);
    EXPECT_EQ(vertices_of(sl), h);
    EXPECT_EQ(st.defined, 1);
}

// Traced with the mapping above: (-1, -1) becomes column 0 and row 101, and (2, -0.4) becomes
// column 960 and row 71. The impulse at 0.5 lands on column 480 with its area 3 unchanged.
TEST(Forms, PixelFormOfVerticesAndImpulses) {
    fwk_test::start();
    fwk_test::set_function(sl, {{-2, 1}, {-1, -1}, {0, 0.5}, {1, 0}, {2, -0.4}},
                           {{0.5, 3.0}, {-1, -0.25}});
    hi_to_low(QV_H);
    const int expected[] = {-320, 1, 0, 101, 320, 26, 640, 51, 960, 71};
    for (int i = 0; i < 10; ++i) EXPECT_EQ(sl.corner[i], expected[i]) << i;
    EXPECT_EQ(sl.impl[0], 480.0);
    EXPECT_EQ(sl.impl[1], 3.0);
    EXPECT_EQ(sl.impl[2], 0.0);
    EXPECT_EQ(sl.impl[3], -0.25);
    EXPECT_EQ(sl.defined, 1);  // values and places exactly on the bounds are allowed
}

TEST(Forms, ImpulseAloneConvertsOnlyTheImpulse) {
    fwk_test::start();
    fwk_test::set_function(st, {}, {{0.2, 50}});
    hi_to_low(QV_X);
    EXPECT_EQ(st.vertices, 0);
    EXPECT_EQ(st.impl[0], 384.0);
    // An area of 50 is far outside ±1, yet it is accepted because impulse areas get no range
    // check.
    EXPECT_EQ(st.defined, 1);  // the area is free
}

// Line m of the error panel is centred on row max_y / 4 + 19 + 9m.
bool panel_line_shown(int m) {
    const int row = 87 + 19 + 9 * m;
    return fwk_test::count_colour(0, 161, row - 3, 479, row + 3, 15) > 0;
}

struct ErrorCase {
    const char* what;
    Pairs vertices;
    Pairs impulses;
    // From the cases: 7 is an impulse area that is not finite, 8 and 9 are vertex t below -2 and
    // above 2, 10 and 11 are values above 1 and below -1, and 12 and 13 are impulse t below -2 and
    // above 2.
    std::vector<int> lines;  // error lines 7 to 13 shown
};

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

TEST(Forms, RangeErrorsAreListedAndTheFunctionRefused) {
    const ErrorCase cases[] = {
        {"vertex at t > 2", {{-2, 0}, {2.5, 0}}, {}, {9}},
        {"vertex at t < -2 and value > 1", {{-2.5, 1.5}, {0, 0}}, {}, {8, 10}},
        {"value < -1 twice, impulse at t > 2", {{-1, -2}, {0, -3}}, {{2.1, 1}}, {11, 13}},
        {"impulse at t < -2", {}, {{-2.01, 1}}, {12}},
        // Numbers that are not numbers fail both of their bounds.
        {"position not a number", {{-2, 0}, {kNaN, 0}}, {}, {8, 9}},
        {"value not a number", {{-2, 0}, {0, kNaN}}, {}, {10, 11}},
        {"infinite values", {{-2, kInf}, {0, -kInf}}, {}, {10, 11}},
        {"impulse position not a number", {}, {{kNaN, 1}}, {12, 13}},
        {"infinite impulse area", {}, {{0, kInf}}, {7}},
        {"impulse area not a number", {{-2, 0}, {2, 0}}, {{0.5, 1}, {0, kNaN}}, {7}},
    };
    for (const ErrorCase& c : cases) {
        // The space is the key that dismisses the error panel.
        fwk_test::start({}, "<space>");
        fwk_test::set_function(st, c.vertices, c.impulses);
        hi_to_low(QV_X);
        EXPECT_EQ(st.defined, 0) << c.what;
        EXPECT_EQ(st.impnum, static_cast<int16_t>(c.impulses.size())) << c.what;  // data kept
        EXPECT_TRUE(fwk::console_script_empty()) << c.what;    // one key was read
        EXPECT_EQ(fwk_test::pixel(0, 170, 110), 4) << c.what;  // the red panel
        // The heading, the rule, the introduction, the function's name and the closing lines are
        // shown for every error.
        for (int m : {1, 2, 4, 5, 14, 15})
            EXPECT_TRUE(panel_line_shown(m)) << c.what << " line " << m;
        for (int m = 7; m <= 13; ++m) {
            const bool expected = std::find(c.lines.begin(), c.lines.end(), m) != c.lines.end();
            EXPECT_EQ(panel_line_shown(m), expected) << c.what << " line " << m;
        }
        // A refused function is left alone from then on.
        st.corner[0] = 1234;
        // The first conversion cleared defined, so this second call must skip the record and leave
        // the marker 1234 in place.
        hi_to_low(QV_X);
        EXPECT_EQ(st.corner[0], 1234) << c.what;
    }
}

// The panel drawn by a refusal, compared with the expected lines drawn the
// same way on the other page.
TEST(Forms, ErrorPanelWordings) {
    struct Wording {
        qv_enum2 which;
        const char* axis_option;
        std::vector<std::pair<int, std::string>> lines;
    } cases[] = {
        {QV_X,
         "-ht",
         {{5, "of function x(t)"},
          {9, "You may not define x(t) for t >  2"},
          {12, "There may not be impulses at t < -2"},
          {14, "These errors prohibit x(t) from"}}},
        {QV_H,
         "-hf",
         {{5, "of function h(f)"},
          {9, "You may not define h(f) for f >  2"},
          {12, "There may not be impulses at f < -2"},
          {14, "These errors prohibit h(f) from"}}},
        {QV_X,
         "-hf",
         {{5, "of function x(f)"},
          {9, "You may not define x(f) for f >  2"},
          {12, "There may not be impulses at f < -2"},
          {14, "These errors prohibit x(f) from"}}},
        {QV_H,
         "-ht",
         {{5, "of function h(t)"},
          {9, "You may not define h(t) for t >  2"},
          {12, "There may not be impulses at t < -2"},
          {14, "These errors prohibit h(t) from"}}},
    };
    for (const Wording& w : cases) {
        fwk_test::start({w.axis_option}, "x");
        fwk_test::set_function(w.which == QV_X ? st : sl, {{-2, 0}, {3, 0}}, {{-3, 1}});
        hi_to_low(w.which);
        setactivepage(1);
        setfillstyle(SOLID_FILL, 4);
        setcolor(15);
        fillpoly(4, MENU_BOX);
        settextjustify(LEFT_TEXT, CENTER_TEXT);
        settextstyle(SMALL_FONT, HORIZ_DIR, 5);
        const std::pair<int, std::string> common[] = {{1, "   Error in Function Definition  "},
                                                      {2, "---------------------------------"},
                                                      {4, "There is an error in the definition"},
                                                      {15, "being defined"}};
        for (const auto& [m, text] : common) outtextxy(190, 106 + 9 * m, text.c_str());
        for (const auto& [m, text] : w.lines) outtextxy(190, 106 + 9 * m, text.c_str());
        setactivepage(0);
        int differing = 0;
        // MENU_BOX[1] and MENU_BOX[5] bound the rows, and MENU_BOX[0] and MENU_BOX[2] bound the
        // columns.
        for (int y = MENU_BOX[1]; y <= MENU_BOX[5]; ++y)
            for (int x = MENU_BOX[0]; x <= MENU_BOX[2]; ++x)
                differing += fwk_test::pixel(0, x, y) != fwk_test::pixel(1, x, y);
        EXPECT_EQ(differing, 0) << w.lines[0].second;
    }
}

// An undefined record is left alone in both directions. corner keeps its reset 0 and vertices
// keeps 4. QV_NONE and QV_BOTH are not checked here; the calls only have to return.
TEST(Forms, UndefinedRecordsAreNotTouched) {
    fwk_test::start();
    fwk_test::set_function(st, {{-1, 0}, {0, 0.5}, {0.5, 0}, {1, 0}});
    st.defined = 0;
    hi_to_low(QV_X);
    low_to_hi(QV_X);
    EXPECT_EQ(st.vertices, 4);
    EXPECT_EQ(st.corner[0], 0);
    hi_to_low(QV_NONE);
    hi_to_low(QV_BOTH);
}

TEST(Forms, LowToHiQuantisesToPixels) {
    fwk_test::start();
    fwk_test::set_function(sl, {{-2, 0}, {0.3, 0.333}, {2, 0}}, {{0.1234, 2.5}});
    hi_to_low(QV_H);
    low_to_hi(QV_H);
    // 0.3 maps to column 416, so the value comes back exact. 0.333 is 16.65 rows above the axis,
    // which is truncated to 16. The impulse at 0.1234 maps to 359.488, which is truncated to
    // column 359.
    EXPECT_DOUBLE_EQ(sl.corner_hi[2], 416.0 / 640 * 2 - 1);
    EXPECT_DOUBLE_EQ(sl.corner_hi[3], 16.0 / 50);  // 16.65 rows, truncated
    EXPECT_DOUBLE_EQ(sl.impl_hi[0], 359.0 / 640 * 2 - 1);
    EXPECT_DOUBLE_EQ(sl.impl_hi[1], 2.5);
}

TEST(Forms, ClearVar) {
    fwk_test::start();
    fwk_test::set_function(st, {{-1, 0.5}, {1, 0.5}}, {{0, 1}});
    fwk_test::set_function(sl, {{-1, 0.5}, {1, 0.5}}, {{0, 1}});
    st.value[2600] = sl.value[2600] = 7.0;
    // QV_NONE clears neither record. QV_BOTH then clears both: the flag, the counts and the first
    // list entries become 0.
    clear_var(QV_NONE);
    EXPECT_EQ(st.defined, 1);
    EXPECT_EQ(sl.vertices, 2);
    clear_var(QV_BOTH);
    for (const fwk_function* f : {&st, &sl}) {
        EXPECT_EQ(f->defined, 0);
        EXPECT_EQ(f->vertices, 0);
        EXPECT_EQ(f->impnum, 0);
        EXPECT_EQ(f->corner_hi[0], 0.0);
        EXPECT_EQ(f->impl_hi[1], 0.0);
        EXPECT_EQ(f->value[2600], 7.0);  // the last five entries are left alone
    }
    fwk_test::set_function(sl, {{-1, 0.5}, {1, 0.5}});
    // Clearing x must leave h defined.
    clear_var(QV_X);
    EXPECT_EQ(sl.defined, 1);
}

}  // namespace
