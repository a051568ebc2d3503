// Predict, then see: the student's guess of y at the next breakpoint, taken
// while the slide is paused, judged against y worked out by hand here, and
// marked in window 3 for the steps from its breakpoint on.
#include "convolve/predict.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "base/layout.h"
#include "base/menu_state.h"
#include "base/records.h"
#include "convolve/convolve.h"
#include "convolve/run_fixture.h"
#include "convolve/slide_loop.h"
#include "platform/graphics/console.h"
#include "platform/graphics/graphics.h"
#include "support/test_support.h"

namespace {

using namespace run_fixture;

double tri(double t) {
    return std::max(0.0, 1 - 2 * std::fabs(t));
}

// Two pairs whose y is known in closed form: the unit pulse with itself
// (a triangle of height 1 on -1 ... 1), and the triangle of
// triangle_and_echo.fwk with its two impulses (1 at 0, 0.5 at 0.8).
struct Pair {
    const char* what;
    void (*define)();
    double (*y)(double t);
    std::vector<double> breakpoints;  // ascending
};

const Pair kPairs[] = {
    {"rect * rect",
     [] {
         fwk_test::start();
         unit_pulse(QV_X);
         unit_pulse(QV_H);
     },
     [](double t) { return std::max(0.0, 1 - std::fabs(t)); },
     {-1, 0, 1}},
    {"triangle and echo",
     [] { fwk_test::start({FWK_EXAMPLES_DIR "/triangle_and_echo.fwk"}); },
     [](double t) { return tri(t) + 0.5 * tri(t - 0.8); },
     {-0.5, 0, 0.3, 0.5, 0.8}},  // 1.3 lies past the slide's last step
};

struct Seen {
    run_state r;
    std::vector<uint8_t> screen;  // at the last key read
};

// A slide of a pair at a level driven by keys and then aborted.
Seen slide(const Pair& pair, qv_enum3 level, const std::string& keys) {
    pair.define();
    display_level = level;
    user_set_level = true;
    Seen seen;
    fwk_test::set_keys("");
    prepare_slide(seen.r);
    // The abort waits until the slide, running to a guess's breakpoint,
    // has got there and paused.
    fwk_test::set_keys(keys + "<poll 1000><esc><esc>");
    fwk_test::backend().clear_tones();
    fwk_test::backend().set_key_wait_hook([&](const uint8_t* shown) {
        seen.screen.assign(shown, shown + kScreenWidth * kScreenHeight);
    });
    run_slide(seen.r);
    fwk_test::backend().set_key_wait_hook(nullptr);
    return seen;
}

// Pixels of the marks' colour in window 3 (nothing else there is light
// magenta).
int marked(const std::vector<uint8_t>& screen) {
    int n = 0;
    for (int y = top_3 + 1; y < bot_3; ++y)
        for (int x = 0; x < kScreenWidth; ++x) n += screen[y * kScreenWidth + x] == 13;
    return n;
}

TEST(Predict, GuessesAreReadAndJudged) {
    const struct {
        const char* text;
        bool taken;
        double value;
    } texts[] = {
        {"0.5", true, 0.5},    {"-0.25", true, -0.25}, {" 2e-1 ", true, 0.2}, {"1e-999", true, 0},
        {"", false, 0},        {"  ", false, 0},       {"nan", false, 0},     {"inf", false, 0},
        {"-inf", false, 0},    {"1e999", false, 0},    {"0.5x", false, 0},    {"x", false, 0},
        {"0.5 0.5", false, 0}, {".", false, 0},        {"-", false, 0},
    };
    for (const auto& c : texts) {
        double v = 42;
        EXPECT_EQ(read_guess(c.text, v), c.taken) << c.text;
        if (c.taken) {
            EXPECT_EQ(v, c.value) << c.text;
        }
    }
    // Within 5 % of y's range, or 0.01 where that is more.
    EXPECT_TRUE(guess_is_right(0.549, 0.5, 1.0));
    EXPECT_FALSE(guess_is_right(0.551, 0.5, 1.0));
    EXPECT_TRUE(guess_is_right(-1.09, -1.0, 2.0));
    EXPECT_FALSE(guess_is_right(-0.89, -1.0, 2.0));
    EXPECT_TRUE(guess_is_right(0.009, 0.0, 0.0));
    EXPECT_FALSE(guess_is_right(0.011, 0.0, 0.1));

    prediction p;
    p.guess = 0.4;
    p.exact = 0.5;
    EXPECT_EQ(verdict_text(p), "guess 0.4 \xB7 exact 0.5 \xB7 off 0.1");
    p.guess = -1.23456;
    p.exact = 2.0 / 3;
    EXPECT_EQ(verdict_text(p), "guess -1.23 \xB7 exact 0.667 \xB7 off 1.9");
    std::vector<prediction> made(4);
    made[0].right = made[2].right = made[3].right = true;
    EXPECT_EQ(prediction_score(made), "Predictions: 3 of 4 right");
    EXPECT_EQ(prediction_score({}), "");
}

// ? at the first step: the guess for the first breakpoint, the slide runs
// there and pauses, and the guess is judged and marked.
TEST(Predict, AGuessIsJudgedAtItsBreakpoint) {
    for (const Pair& pair : kPairs) {
        const double t0 = pair.breakpoints.front(), y0 = pair.y(t0);
        const struct {
            std::string guess;
            bool judged, right;
        } cases[] = {
            {"0", true, std::fabs(y0) <= 0.05},
            {"0.04", true, std::fabs(0.04 - y0) <= 0.05},
            {"0.06", true, false},
            {"-0.5", true, false},
            {"<esc>", false, false},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(pair.what) + ", " + c.guess);
            const Seen seen = slide(pair, QV_NOVICE, "p<poll 3>?" + c.guess + "<enter>");
            if (!c.judged) {
                // Escape: nothing changed, the slide still paused at step 1.
                EXPECT_TRUE(seen.r.predictions.empty());
                EXPECT_EQ(seen.r.at, 1);
                EXPECT_EQ(marked(seen.screen), 0);
                continue;
            }
            ASSERT_EQ(seen.r.predictions.size(), 1u);
            const prediction& p = seen.r.predictions[0];
            EXPECT_EQ(seen.r.at, p.step);
            EXPECT_NEAR(p.t, t0, 2.0 / max_x);
            EXPECT_NEAR(p.exact, pair.y(p.t), 1e-9);
            EXPECT_EQ(p.right, c.right);
            EXPECT_EQ(fwk_test::backend().sounds(1800), c.right ? 1u : 0u);
            EXPECT_EQ(fwk_test::backend().sounds(220), c.right ? 0u : 1u);
            EXPECT_GT(marked(seen.screen), 8);
        }
    }
}

TEST(Predict, WhatIsNoGuessAsksAgainAndNothingAheadBeeps) {
    const Pair& pair = kPairs[0];
    const Seen plain = slide(pair, QV_NOVICE, "p<poll 3>");
    // Text that is no number: the invalid-key beep and the entry again.
    const Seen refused = slide(pair, QV_NOVICE, "p<poll 3>?nan<enter>inf<enter>1e999<enter><esc>");
    EXPECT_EQ(fwk_test::backend().sounds(3000), 3u);
    EXPECT_TRUE(refused.r.predictions.empty());
    EXPECT_EQ(refused.r.at, 1);
    EXPECT_EQ(refused.screen, plain.screen);
    // At the last breakpoint or after it there is nothing to predict.
    const Seen at_end = slide(pair, QV_NOVICE, "p<poll 3><end>?");
    EXPECT_EQ(fwk_test::backend().sounds(1000), 1u);
    EXPECT_TRUE(at_end.r.predictions.empty());
    // While the slide runs ? is no key for it, as an unknown key is not.
    const Seen running = slide(pair, QV_NOVICE, "?p<poll 3>");
    const Seen unknown = slide(pair, QV_NOVICE, "xp<poll 3>");
    EXPECT_TRUE(running.r.predictions.empty());
    EXPECT_EQ(running.r.at, 2);
    EXPECT_EQ(running.screen, unknown.screen);
}

// With predictions on, every breakpoint pauses the slide at every level and
// the next guess is asked at once; the final screen gives the score.
TEST(Predict, APredictingRunAsksAtEveryBreakpoint) {
    set_predict_mode(true);
    for (const Pair& pair : kPairs) {
        for (const qv_enum3 level : {QV_NOVICE, QV_INTER, QV_ADVANCED}) {
            SCOPED_TRACE(std::string(pair.what) + ", level " + std::to_string(level));
            // Prompts, then a guess for each breakpoint (the first one off by
            // 0.5), R once the last one is judged, "Calculation Concluded"
            // and the final screen.
            std::string keys = "  <idle> ";
            for (size_t k = 0; k < pair.breakpoints.size(); ++k) {
                const double y = pair.y(pair.breakpoints[k]) + (k == 0 ? 0.5 : 0.0);
                keys += "<idle>" + std::to_string(y) + "<enter>";
            }
            keys += "<poll 1000>r<idle> <idle>";
            pair.define();
            display_level = level;
            user_set_level = true;
            previous_display_menu = QV_MAIN;
            display_menu = QV_EXECUTE;
            std::string final_hint;
            fwk_test::backend().set_key_wait_hook(
                [&](const uint8_t*) { final_hint = fwk_test::backend().hint(); });
            fwk_test::set_keys(keys + " ");
            begin_convolution();
            fwk_test::backend().set_key_wait_hook(nullptr);
            EXPECT_TRUE(fwk::console_script_empty());
            EXPECT_EQ(display_menu, QV_MAIN);
            const int n = static_cast<int>(pair.breakpoints.size());
            EXPECT_EQ(final_hint.rfind("Predictions: " + std::to_string(n - 1) + " of " +
                                           std::to_string(n) + " right - finished: ",
                                       0),
                      0u)
                << final_hint;
        }
    }
    set_predict_mode(false);
}

// Moving in time shows the guesses made for breakpoints up to t, and only
// those.
TEST(Predict, MovesShowTheGuessesMadeUpToT) {
    set_predict_mode(true);
    const Pair& pair = kPairs[1];
    // Guesses for the first two breakpoints, the third one's entry left with
    // Escape, then moves.
    const std::string guesses = "<idle>0<enter><idle>1<enter><idle><esc>";
    const Seen two = slide(pair, QV_NOVICE, guesses);
    ASSERT_EQ(two.r.predictions.size(), 2u);
    const int first = two.r.predictions[0].step, second = two.r.predictions[1].step;
    set_predict_mode(false);
    struct {
        std::string moves;
        int at;
        int marks;
    } cases[] = {
        {"<home>", 1, 0},
        {"<home><pgdn>", first, 1},
        {"<home><pgdn><right>", first + 1, 1},
        {"<home><pgdn><pgdn><left>", second - 1, 1},
        {"<home><pgdn><pgdn>", second, 2},
        {"<end>", static_cast<int>(two.r.steps.size()) - 1, 2},
    };
    set_predict_mode(true);
    int one_mark = 0;
    for (const auto& c : cases) {
        const Seen seen = slide(pair, QV_NOVICE, guesses + c.moves);
        EXPECT_EQ(seen.r.at, c.at) << c.moves;
        const int pixels = marked(seen.screen);
        if (c.marks == 0) {
            EXPECT_EQ(pixels, 0) << c.moves;
        } else if (c.marks == 1) {
            EXPECT_GT(pixels, 8) << c.moves;
            if (one_mark == 0) one_mark = pixels;
            EXPECT_EQ(pixels, one_mark) << c.moves;
        } else {
            EXPECT_GT(pixels, one_mark) << c.moves;
        }
    }
    set_predict_mode(false);
}

// Control-Break in the entry ends the program as it does anywhere.
TEST(Predict, ControlBreakInTheEntryEndsTheProgram) {
    const auto r = fwk_test::run_program({"--headless", "--keys", "  <idle> <poll 20>p?0.<break>q",
                                          "-dn", "-me", FWK_EXAMPLES_DIR "/rectangular_pulse.fwk"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "\n\nFatal Error in program: Faltwerk\nUser pressed Control-Break\n");
}

}  // namespace
