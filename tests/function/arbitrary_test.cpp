// The freehand editor driven by keys: the cursor's limits, vertices,
// impulses, the ways out, and what the record can hold.
#include "function/arbitrary.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "base/menu_state.h"
#include "platform/graphics/console.h"
#include "platform/graphics/graphics.h"
#include "support/test_support.h"

namespace {

using fwk_test::count_colour;

std::string times(int n, const std::string& keys) {
    std::string s;
    for (int k = 0; k < n; ++k) s += keys;
    return s;
}

// Draws x with these keys (after X in the first menu).
void draw_x(const std::string& keys) {
    fwk_test::start({}, "x" + keys);
    draw_arbitrary();
    ASSERT_TRUE(fwk::console_script_empty()) << keys;
}

// The vertices off the axis, in list order: what the student drew.
std::vector<std::pair<double, double>> drawn(const fwk_function& f) {
    std::vector<std::pair<double, double>> v;
    for (int k = 0; k < f.vertices; ++k)
        if (f.corner_hi[2 * k + 1] != 0) v.emplace_back(f.corner_hi[2 * k], f.corner_hi[2 * k + 1]);
    return v;
}

bool rising(const fwk_function& f) {
    for (int k = 1; k < f.vertices; ++k)
        if (f.corner_hi[2 * k] < f.corner_hi[2 * (k - 1)]) return false;
    return true;
}

TEST(Editor, DoneAtOnceIsZero) {
    for (const char* keys : {"d", "rd", "D", "<up><up>zd"}) {
        draw_x(keys);
        EXPECT_EQ(on_top, QV_X);
        ASSERT_EQ(st.defined, 1) << keys;
        // Tidied once, by D: extended to the edges, the closing vertex at 1 gone.
        EXPECT_EQ(fwk_test::vertex_list(st), (std::vector<double>{-2, 0, -1, 0, 1.9, 0})) << keys;
        EXPECT_EQ(st.impnum, 0);
    }
}

// On the standard screen: the axis at row 51, window 1 from row 0 to 99, 640
// columns; a step of 8 by default.
TEST(Editor, CursorLimitsAndVertices) {
    struct Case {
        std::string keys;
        std::vector<std::pair<double, double>> drawn;
    };
    const Case cases[] = {
        // Up stops before passing row 2, down before passing row 97.
        {times(20, "<up>") + "ed", {{-1, 0.96}}},
        {"1" + times(60, "<up>") + "ed", {{-1, 0.98}}},
        {times(20, "<down>") + "ed", {{-1, -0.8}}},
        {"1" + times(60, "<down>") + "ed", {{-1, -0.92}}},
        // Right stops at column 648 (t = 1.025), one step past the edge.
        {"<up>" + times(100, "<right>") + "ed", {{1.025, 0.16}}},
        // R drops the last vertex, never the first; Z goes back to the axis.
        {"<up>e<right>erd", {{-1, 0.16}}},
        {"<up>e" + times(4, "r") + "d", {}},
        {"<up><up>z<right>ed", {}},
        // Left never passes the last vertex's column: from 29 with a step of
        // 8 it stops on 24.
        {"<up><right><right><right>e5<right>8<left><up>ed", {{-0.925, 0.16}, {-0.925, 0.32}}},
        {"<right><right><up>e" + times(5, "<left>") + "<up>ed", {{-0.95, 0.16}, {-0.95, 0.32}}},
    };
    for (const Case& c : cases) {
        draw_x(c.keys);
        ASSERT_EQ(st.defined, 1) << c.keys;
        EXPECT_EQ(drawn(st), c.drawn) << c.keys;
        EXPECT_TRUE(rising(st)) << c.keys;
        EXPECT_FALSE(fwk_test::beeped()) << c.keys;
    }
}

TEST(Editor, Impulses) {
    struct Case {
        std::string keys;
        std::vector<double> impulses;  // t, area
    };
    const Case cases[] = {
        {"i<esc>d", {}},
        {"ia<bs><enter>d", {}},  // an empty entry reads as 0
        {"i0<enter>d", {}},
        {"iabc<enter>d", {}},
        {"i2.5<enter>d", {-1, 2.5}},
        // An area that reads as infinite places no impulse; the drawing and
        // the impulses before it survive D.
        {"i2<enter>i1e400<enter>d", {-1, 2}},
        {"i-1e999<enter>d", {}},
        {"<up>i<enter>d", {-1, 1}},  // the default; the row does not count
        // Placed right to left, kept in increasing t; equal places keep
        // their order.
        {times(10, "<right>") + "i3<enter>" + times(5, "<left>") + "i2<enter>" +
             times(5, "<left>") + "i1<enter>i-1<enter>d",
         {-1, 1, -1, -1, -0.875, 2, -0.75, 3}},
    };
    for (const Case& c : cases) {
        draw_x(c.keys);
        ASSERT_EQ(st.defined, 1) << c.keys;
        EXPECT_EQ(fwk_test::impulse_list(st), c.impulses) << c.keys;
    }
}

TEST(Editor, EscapeLeavesTheFunctionUndefined) {
    // In the drawing loop: the function is gone, even one defined before.
    fwk_test::start({}, "h<up>e<right>e<esc>");
    fwk_test::set_function_flat(sl, {-2, 0.5, 2, 0.5}, {0, 1});
    fwk_test::set_function_flat(st, {-2, 0.25, 2, 0.25});
    draw_arbitrary();
    EXPECT_EQ(on_top, QV_H);
    EXPECT_EQ(sl.defined, 0);
    EXPECT_EQ(sl.vertices + sl.impnum, 0);
    EXPECT_EQ(st.defined, 1);

    // In the first menu nothing changes; other keys are refused there.
    fwk_test::start({}, "q<up>c <esc>");
    fwk_test::set_function_flat(st, {-2, 0.25, 2, 0.25});
    on_top = QV_H;
    draw_arbitrary();
    EXPECT_TRUE(fwk::console_script_empty());
    EXPECT_EQ(on_top, QV_H);
    EXPECT_EQ(st.defined, 1);
    EXPECT_EQ(st.vertices, 2);
    EXPECT_TRUE(fwk_test::beeped());
}

TEST(Editor, InvalidKeysAndClear) {
    draw_x("<up>eq<f1>d");
    EXPECT_TRUE(fwk_test::beeped());
    EXPECT_EQ(drawn(st), (std::vector<std::pair<double, double>>{{-1, 0.16}}));

    // C redraws the other windows over the menu and waits for a key; window
    // 1 keeps the drawing, the impulse at column 80 included.
    draw_x(times(10, "<right>") + "i<enter>c d");
    EXPECT_FALSE(fwk_test::beeped());
    EXPECT_GT(count_colour(0, 79, 5, 81, 48, 14), 10);
    EXPECT_EQ(fwk_test::impulse_list(st), (std::vector<double>{-0.75, 1}));
}

// The record holds 1300 vertices: one at the start, two closing ones and two
// the tidying may add leave room for 1295 presses of E. It holds 100
// impulses.
TEST(Editor, NoRoomBeyondTheRecord) {
    struct Case {
        std::string keys;
        bool refused;
        int impulses;
    };
    const Case cases[] = {
        {times(1295, "e"), false, 0},
        {times(1296, "e"), true, 0},
        {times(100, "i<enter>"), false, 100},
        {times(101, "i<enter>"), true, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys.substr(0, 8) + "... " + std::to_string(c.keys.size()));
        draw_x("<up>" + c.keys + "d");
        EXPECT_EQ(fwk_test::beeped(), c.refused);
        ASSERT_EQ(st.defined, 1);
        EXPECT_LE(st.vertices, 1300);
        EXPECT_EQ(st.impnum, c.impulses);
    }
}

}  // namespace
