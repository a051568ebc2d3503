/*
 * Tests how h slides past x in the convolution view. It covers the Rookie step's breakpoint test,
 * plain slides that shift only pixel columns, the flip that mirrors h's pixel form, and whether
 * the planned breakpoints match the pauses of a stepped slide. The tests share global state: st
 * holds x, sl holds h, and boundary receives the Rookie test's verdict. So each case sets these
 * before the call and reads them after. Some tests write pixel forms directly, while others define
 * real-unit functions and convert them with hi_to_low.
 */
#include "convolve/slide.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "base/layout.h"
#include "base/menu_state.h"
#include "convolve/run_fixture.h"
#include "convolve/step.h"
#include "function/forms.h"
#include "support/test_support.h"

namespace {

using Columns = std::vector<int>;

// Pixel forms set directly: only the columns matter to the breakpoint tests.
void set_pixels(fwk_function& f, const Columns& corners, const Columns& impulses) {
    // Corners are stored as (column, row) pairs. The row is fixed at 40 because only columns are
    // checked.
    for (size_t k = 0; k < corners.size(); ++k) {
        f.corner[2 * k] = static_cast<int16_t>(corners[k]);
        f.corner[2 * k + 1] = 40;
    }
    for (size_t k = 0; k < impulses.size(); ++k) {
        // Impulses are stored as (column, area) pairs, each with area 0.5.
        f.impl[2 * k] = impulses[k];
        f.impl[2 * k + 1] = 0.5;
    }
    // The counts tell the slide functions how many pairs to read.
    f.vertices = static_cast<int16_t>(corners.size());
    f.impnum = static_cast<int16_t>(impulses.size());
}

class Slide : public ::testing::Test {
   protected:
    void SetUp() override { fwk_test::start(); }
};

// One Rookie case gives the pixel columns of x and h, the move in columns, and the boundary value
// expected afterward: 1 when an inner corner or impulse of h reaches or passes a breakpoint of x.
struct BreakCase {
    const char* what;
    Columns x_corners, x_impulses;
    Columns h_corners, h_impulses;  // h as flipped: corners in falling order
    int slide;
    int boundary;
};

TEST_F(Slide, RookieBreakpoints) {
    const BreakCase cases[] = {
        {"inner corner of h reaches a corner of x", {0, 300, 600}, {}, {900, 299, -300}, {}, 1, 1},
        {"inner corner of h moves within a segment", {0, 300, 600}, {}, {900, 300, -300}, {}, 1, 0},
        {"a five-column step across a corner of x", {0, 300, 600}, {}, {900, 297, -300}, {}, 5, 1},
        {"a negative move across a corner of x", {0, 300, 600}, {}, {900, 301, -300}, {}, -5, 1},
        {"the end vertices of h never count", {0, 300, 600}, {}, {299, -300}, {}, 1, 0},
        {"h with two vertices and x with one: nothing to test", {300}, {}, {299, 100}, {}, 1, 0},
        {"x with one vertex has no segments", {300}, {}, {900, 299, -300}, {299}, 1, 0},
        {"inner corner leaving the last segment of x to the right",
         {0, 300, 600},
         {},
         {900, 599, -300},
         {},
         1,
         0},
        {"inner corner entering the first segment of x from the left",
         {0, 300, 600},
         {},
         {900, -1, -300},
         {},
         1,
         1},
        {"impulse of h reaches a corner of x", {0, 300, 600}, {}, {}, {299}, 1, 1},
        {"impulse of h within a segment", {0, 300, 600}, {}, {}, {300}, 1, 0},
        {"impulse of h leaving the last segment counts", {0, 300, 600}, {}, {}, {599}, 1, 1},
        {"inner corner of h passes an impulse of x", {}, {300}, {900, 300, -300}, {}, 1, 1},
        {"inner corner of h lands on an impulse of x", {}, {300}, {900, 299, -300}, {}, 1, 0},
        {"impulse of h lands on an impulse of x", {}, {300}, {}, {299}, 1, 1},
        {"impulse of h leaves an impulse of x", {}, {300}, {}, {300}, 1, 1},
        {"impulse of h moves clear of the impulses of x", {}, {300}, {}, {301}, 1, 0},
        {"the second impulse of x is passed", {}, {100, 300}, {}, {300}, 2, 1},
    };
    for (const BreakCase& c : cases) {
        SCOPED_TRACE(c.what);
        set_pixels(st, c.x_corners, c.x_impulses);
        set_pixels(sl, c.h_corners, c.h_impulses);
        // Boundary is preset to the opposite of the expected value, so a call that leaves it
        // untouched fails. For example, an expected 1 starts as 0.
        boundary = 1 - c.boundary;
        slide_it_rookie(c.slide);
        EXPECT_EQ(boundary, c.boundary);
        // The move is made whatever the test found.
        for (size_t k = 0; k < c.h_corners.size(); ++k)
            EXPECT_EQ(sl.corner[2 * k], c.h_corners[k] + c.slide);
        for (size_t k = 0; k < c.h_impulses.size(); ++k)
            EXPECT_EQ(sl.impl[2 * k], c.h_impulses[k] + c.slide);
    }
}

TEST_F(Slide, SlideMovesColumnsOnly) {
    set_pixels(sl, {900, 299, -300}, {10, 20});
    // The row and the area are set to odd values so the test can show they are left alone.
    sl.corner[3] = 77;
    sl.impl[3] = -0.25;
    // The two moves add up to -325, so 900 ends at 575. The first move takes columns far past the
    // left edge, e.g. 900 - 1280 = -380.
    slide_it(-1280);
    slide_it(955);
    const int moved = 955 - 1280;
    EXPECT_EQ(sl.corner[0], 900 + moved);
    EXPECT_EQ(sl.corner[2], 299 + moved);
    EXPECT_EQ(sl.corner[4], -300 + moved);
    EXPECT_EQ(sl.corner[3], 77);
    EXPECT_EQ(sl.impl[0], 10 + moved);
    EXPECT_EQ(sl.impl[2], 20 + moved);
    EXPECT_EQ(sl.impl[3], -0.25);
}

TEST_F(Slide, FlipMirrorsThePixelFormAndARedrawUndoesIt) {
    // An asymmetric h that the conversion extends to the window's edges.
    const double corners[] = {-0.5, 0.2, 0.25, 0.8, 0.75, 0};
    // The pairs are (t, value): (-0.5, 0.2), (0.25, 0.8) and (0.75, 0).
    for (int i = 0; i < 6; ++i) sl.corner_hi[i] = corners[i];
    sl.vertices = 3;
    sl.impl_hi[0] = 0.5;
    sl.impl_hi[1] = 0.3;
    sl.impnum = 1;
    sl.defined = 1;
    // Tidying, then converting, gives the five pixel vertices in the table below.
    tidy_function(sl);
    hi_to_low(QV_H);
    // The columns on the standard screen (640 wide): t = -2 is column 0,
    // t = 2 column 640, truncated toward zero; flipped, t is read as -t.
    // Rows: 0 on row 51, 50 rows a unit upward.
    const struct {
        double t;
        int16_t row, column, flipped;
    } vertex[] = {
        {-0.5, 51, 160, 480}, {-0.5, 41, 160, 480}, {0.25, 11, 400, 240},
        {0.75, 51, 560, 80},  {1.9, 51, 928, -288},
    };
    ASSERT_EQ(max_x, 640);
    ASSERT_EQ(sl.vertices, 5);  // (-0.5, 0) and (1.9, 0) added
    for (int k = 0; k < 5; ++k) {
        ASSERT_EQ(sl.corner_hi[2 * k], vertex[k].t) << "vertex " << k;
        ASSERT_EQ(sl.corner[2 * k], vertex[k].column) << "vertex " << k;
        ASSERT_EQ(sl.corner[2 * k + 1], vertex[k].row) << "vertex " << k;
    }
    EXPECT_EQ(sl.impl[0], 480);

    // Only pixel columns are mirrored: rows, the impulse area and the real-unit arrays stay as
    // they were.
    flip_it();
    ASSERT_EQ(sl.vertices, 5);
    for (int k = 0; k < 5; ++k) {
        EXPECT_EQ(sl.corner[2 * k], vertex[k].flipped) << "vertex " << k;
        EXPECT_EQ(sl.corner[2 * k + 1], vertex[k].row) << "vertex " << k;
        EXPECT_EQ(sl.corner_hi[2 * k], vertex[k].t);  // real units come back unchanged
    }
    EXPECT_EQ(sl.impl[0], 160);
    EXPECT_EQ(sl.impl[1], 0.3);
    EXPECT_EQ(sl.impl_hi[0], 0.5);

    // Converting again rebuilds the columns from the unchanged real units, which discards the
    // flip.
    hi_to_low(QV_H);  // what every redraw of the edit windows does
    for (int k = 0; k < 5; ++k) EXPECT_EQ(sl.corner[2 * k], vertex[k].column) << "vertex " << k;
    EXPECT_EQ(sl.impl[0], 480);
}

}  // namespace

namespace {

// The planned breakpoints are where a Rookie slide, stepped to its end,
// really pauses; planning leaves h where it stood.
TEST(Breakpoints, AreWhereTheRookieSlidePauses) {
    using namespace run_fixture;
    // Each case defines x and h through callbacks, so every definition runs after the start resets
    // the state.
    const struct {
        const char* what;
        void (*define_x)();
        void (*define_h)();
        size_t at_least;  // breakpoints the pair must have
    } cases[] = {
        {"rect * rect", [] { unit_pulse(QV_X); }, [] { unit_pulse(QV_H); }, 3},
        {"rect * triangle", [] { unit_pulse(QV_X); },
         [] {
             define(QV_H, {-2, 0, -0.5, 0, 0, 1, 0.5, 0, 2, 0});
         },
         4},
        {"impulses with an echo * rect",
         [] {
             define(QV_X, {}, {0, 1, 0.5, 0.4});
         },
         [] {
             define(QV_H, {-2, 0, -0.25, 0, -0.25, 0.8, 0.25, 0.8, 0.25, 0, 2, 0});
         },
         2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fwk_test::start();
        c.define_x();
        c.define_h();
        run_state r;
        prepare_slide(r);
        // The Rookie level is set after prepare_slide, and it is the level at which slide_step can
        // pause.
        display_level = QV_ROOKIE;
        // This snapshot of h's pixel corners lets the test check that planning does not move h.
        const std::vector<int16_t> h_before(sl.corner, sl.corner + 2 * sl.vertices);
        const std::vector<slide_point> planned =
            plan_slide(r.bounds, r.n, r.nstop, r.time, r.time_increment);
        EXPECT_EQ(std::vector<int16_t>(sl.corner, sl.corner + 2 * sl.vertices), h_before);
        std::vector<int> listed;
        for (const slide_point& p : planned)
            if (p.breakpoint) listed.push_back(p.n);

        std::vector<int> paused;
        while (r.n < r.nstop) {
            // The flag is cleared before each step, so a recorded pause belongs to that step
            // alone.
            display_pause = false;
            slide_step(r);
            if (display_pause) paused.push_back(r.n);
        }
        EXPECT_GE(paused.size(), c.at_least);
        // The lists must match in order. The last planned point must also be where the stepped
        // slide ends.
        EXPECT_EQ(listed, paused);
        EXPECT_EQ(planned.back().n, r.n);
    }
}

}  // namespace
