// What a step of the slide draws at each level, and on which page.
#include "convolve/step.h"

#include <gtest/gtest.h>

#include "base/layout.h"
#include "base/menu_state.h"
#include "base/records.h"
#include "convolve/run_fixture.h"
#include "convolve/slide_loop.h"
#include "platform/graphics/graphics.h"
#include "support/test_support.h"

namespace {

using fwk_test::count_colour;
using namespace run_fixture;

TEST(Step, WhatEachLevelDraws) {
    struct Case {
        qv_enum3 level;
        bool fill, outline, labels;
    };
    const Case cases[] = {
        {QV_ROOKIE, true, true, true},
        {QV_NOVICE, true, true, true},
        {QV_INTER, false, true, false},
        {QV_ADVANCED, false, false, false},
    };
    for (const Case& c : cases) {
        fwk_test::start();
        // No breakpoints to pause at: x has no corners inside the slide.
        define(QV_X, {-2, 0.5, 2, 0.5});
        unit_pulse(QV_H);
        display_level = c.level;
        user_set_level = true;
        run_state r;
        prepare_slide(r);
        // 200 steps in, then the abort confirmation stops the slide.
        fwk_test::set_keys("<poll 200><esc><esc>");
        run_slide(r);
        ASSERT_EQ(r.abort_operation, 1);
        const int shown = vpage;
        EXPECT_NE(apage, vpage);
        // Window 2: the filled product (cyan) and its outline (magenta).
        EXPECT_EQ(count_colour(shown, 0, top_2 + 1, max_x - 1, bot_2 - 1, 11) > 0, c.fill)
            << c.level;
        EXPECT_EQ(count_colour(shown, 0, top_2 + 1, max_x - 1, bot_2 - 1, 13) > 0, c.outline)
            << c.level;
        // Label tabs of windows 1 and 2, and the cursor on the result.
        EXPECT_EQ(count_colour(shown, SQUARE_1L[0] + 1, SQUARE_1L[1] + 1, SQUARE_1L[2] - 1,
                               SQUARE_1L[5] - 1, 8) > 0,
                  c.labels)
            << c.level;
        EXPECT_EQ(count_colour(shown, 90, top_3 + 1, max_x - 1, bot_3 - 1, 11) > 0, c.labels)
            << c.level;
        // x and h(t - v) at every level; the result curve on both pages.
        EXPECT_GT(count_colour(shown, 0, top_1, max_x - 1, bot_1, 12), 0) << c.level;
        EXPECT_GT(count_colour(shown, 0, top_1, max_x - 1, bot_1, 10), 0) << c.level;
        EXPECT_EQ(count_colour(0, 90, top_3 + 1, max_x - 1, bot_3 - 1, 14),
                  count_colour(1, 90, top_3 + 1, max_x - 1, bot_3 - 1, 14))
            << c.level;
        EXPECT_GT(count_colour(shown, 90, top_3 + 1, max_x - 1, bot_3 - 1, 14), 100) << c.level;
    }
}

TEST(Step, ResultJumpsWhereImpulseTermsBegin) {
    // x an impulse of area 0.5 at 0, h a pulse of height 1 on 0 ... 0.5: the
    // result is 0.5 on 0 < t < 0.5, entirely from the impulse term, so it
    // jumps up at t = 0 and drops at t = 0.5.
    fwk_test::start();
    define(QV_X, {}, {0, 0.5});
    define(QV_H, {-2, 0, 0, 0, 0, 1, 0.5, 1, 0.5, 0, 2, 0});
    display_level = QV_ADVANCED;
    user_set_level = true;
    run_state r;
    prepare_slide(r);
    fwk_test::set_keys("");
    run_slide(r);
    ASSERT_GE(r.n, r.nstop);
    const int level_row = x_axis_3 - static_cast<int>(0.5 / c_scale);
    // A vertical yellow run near column 320 and another near 480.
    for (const int column : {320, 480}) {
        int tallest = 0;
        for (int x = column - 2; x <= column + 2; ++x)
            tallest = std::max(tallest, count_colour(0, x, level_row, x, x_axis_3 - 1, 14));
        EXPECT_GE(tallest, x_axis_3 - level_row - 1) << column;
    }
    // Between them the curve holds the level.
    EXPECT_EQ(fwk_test::pixel(0, 400, level_row), 14);
}

}  // namespace
