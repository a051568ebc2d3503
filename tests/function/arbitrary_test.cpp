// The freehand editor driven by keys: the cursor's limits, vertices,
// impulses, the ways out, and what the record can hold.
#include "function/arbitrary.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "base/menu_state.h"
#include "base/records.h"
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
        EXPECT_LE(st.vertices, FWK_RECORD_VERTICES);
        EXPECT_EQ(st.impnum, c.impulses);
    }
}

// The pointer in the editor. Window 1's pixels: column c is t = c / 320 - 1,
// row r the value (51 - r) / 50.
std::pair<double, double> at_pixel(int column, int row) {
    return {column / 320.0 - 1, (51 - row) / 50.0};
}

TEST(Editor, ThePointerMovesTheCursorAndEntersVertices) {
    using Drawn = std::vector<std::pair<double, double>>;
    struct Case {
        std::string keys;
        Drawn drawn;
        bool refused = false;
    };
    const Case cases[] = {
        // The cursor follows the pointer over window 1; E enters it there.
        {"<move 200 30>ed", {at_pixel(200, 30)}},
        // Outside window 1 it stays; within it, never past rows 2 and 97.
        {"<move 200 200>ed", {}},
        {"<move 200 0>ed", {at_pixel(200, 2)}},
        {"<move 200 99>ed", {at_pixel(200, 97)}},
        // A click is a vertex where it points.
        {"<click 160 26>d", {at_pixel(160, 26)}},
        {"<click 160 26><click 320 80>d", {at_pixel(160, 26), at_pixel(320, 80)}},
        // A drag from the axis at column 100 to column 110, row 41: a vertex
        // at every column on the way (R takes them back one by one; D
        // would merge those on one line).
        {"<drag 100 51 110 41>" + times(9, "r") + "d", {at_pixel(101, 50)}},
        {"<drag 100 51 110 41>" + times(10, "r") + "d", {}},
        {"<drag 100 51 110 41>" + times(8, "r") + "d", {at_pixel(102, 49)}},
        // Left of the last vertex a click is refused, as the Left arrow is:
        // nothing entered, no beep; a drag back moves nothing either.
        {"<click 300 30><click 200 20>d", {at_pixel(300, 30)}},
        {"<click 300 30><drag 300 30 200 40>d", {at_pixel(300, 30)}},
        // Off the screen and at its edges.
        {"<click -50 30><click 99999 30>d", {}},
        {"<click 639 30>d", {at_pixel(639, 30)}},
        {"<move -5 -5><move 700 400>ed", {}},
        // Keys and the pointer interleaved; a pointer left of the last
        // vertex takes the cursor to its column.
        {"<click 100 30><up>e<move 50 10><right>ed",
         {at_pixel(100, 30), at_pixel(100, 22), at_pixel(108, 10)}},
        // A right click is Escape: nothing is defined.
    };
    for (const Case& c : cases) {
        draw_x(c.keys);
        ASSERT_EQ(st.defined, 1) << c.keys;
        EXPECT_EQ(drawn(st), c.drawn) << c.keys;
        EXPECT_TRUE(rising(st)) << c.keys;
        EXPECT_EQ(fwk_test::beeped(), c.refused) << c.keys;
    }
    draw_x("<click 100 30><rclick 200 30>");
    EXPECT_EQ(st.defined, 0);
    EXPECT_EQ(st.vertices, 0);
}

// A drag enters vertices only while the record has room: the one that
// finds it full is refused, as E is, and the drag enters nothing after it.
// Here the drag starts at the axis in column 0 (its click is a vertex too)
// and ends at column 639, row 30.
TEST(Editor, ADragStopsWhereTheRecordIsFull) {
    const struct {
        int presses;      // E at column 0 before the drag
        int last_column;  // of the vertices the drag entered
        bool refused;
    } cases[] = {
        {0, 639, false}, {655, 639, false}, {656, 638, true}, {1200, 94, true}, {1294, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.presses);
        draw_x(times(c.presses, "e") + "<drag 0 51 639 30>d");
        ASSERT_EQ(st.defined, 1);
        EXPECT_EQ(fwk_test::beeped(), c.refused);
        EXPECT_LE(st.vertices, FWK_RECORD_VERTICES);
        const auto d = drawn(st);
        if (c.last_column == 0) {
            EXPECT_TRUE(d.empty());
        } else {
            ASSERT_FALSE(d.empty());
            EXPECT_EQ(d.back().first, c.last_column / 320.0 - 1);
        }
    }
}

}  // namespace
