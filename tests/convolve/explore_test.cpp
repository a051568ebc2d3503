// Moving in time through a run: a step reached by the move keys looks exactly
// like the same step reached by the slide, Page Up and Page Down find the
// Rookie level's pauses, and the finished run can be looked at again.
#include "convolve/explore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/layout.h"
#include "base/menu_state.h"
#include "base/records.h"
#include "convolve/convolve.h"
#include "convolve/run_fixture.h"
#include "convolve/run_panels.h"
#include "convolve/step.h"
#include "platform/graphics/console.h"
#include "platform/graphics/graphics.h"
#include "screen/menu_box.h"
#include "support/test_support.h"

namespace {

using namespace run_fixture;

struct Pair {
    const char* what;
    void (*define)();
};

void rect_and_rect() {
    fwk_test::start();
    unit_pulse(QV_X);
    unit_pulse(QV_H);
}

void pulse_and_exponential() {
    fwk_test::start({FWK_EXAMPLES_DIR "/pulse_and_exponential.fwk"});
}

// Impulses in both: y has impulses and jumps, which the explained levels draw
// partly on one page only.
void impulses_in_both() {
    fwk_test::start();
    define(QV_X, {-2, 0, -0.5, 0, -0.5, 0.6, 0, 0.6, 0, 0, 2, 0}, {0, 1, 0.5, 0.4});
    define(QV_H, {-2, 0, -0.25, 0, 0, 0.8, 0.25, 0, 2, 0}, {0.1, 0.8});
}

const Pair kPairs[] = {{"rect * rect", rect_and_rect},
                       {"pulse and exponential", pulse_and_exponential},
                       {"impulses in both", impulses_in_both}};
const qv_enum3 kLevels[] = {QV_ROOKIE, QV_NOVICE, QV_INTER, QV_ADVANCED};

std::string repeat(const std::string& keys, int times) {
    std::string s;
    for (int i = 0; i < times; ++i) s += keys;
    return s;
}

// S as the slide needs it: later keys held back until the step is made.
std::string steps(int times) {
    return repeat("s<poll 3>", times);
}

struct Seen {
    std::vector<uint8_t> screen;
    run_state r;
};

// The slide of a pair at a level, driven by keys and then (with abort)
// aborted; the screen is the one shown when the abort confirmation waits, or
// when the slide ended on its own.
Seen slide(const Pair& pair, qv_enum3 level, const std::string& keys, bool abort = true) {
    pair.define();
    display_level = level;
    user_set_level = true;
    Seen seen;
    // K keeps Rookie when it warns of a busy function.
    const bool warns = level == QV_ROOKIE && (st.vertices >= 10 || sl.vertices >= 10);
    fwk_test::set_keys(warns ? "k" : "");
    prepare_slide(seen.r);
    fwk_test::set_keys(keys + (abort ? "<esc><esc>" : ""));
    // Every key read shows the screen; the last one, the abort's, counts.
    fwk_test::backend().set_key_wait_hook([&](const uint8_t* shown) {
        seen.screen.assign(shown, shown + kScreenWidth * kScreenHeight);
    });
    run_slide(seen.r);
    fwk_test::backend().set_key_wait_hook(nullptr);
    if (seen.r.abort_operation == 0) seen.screen = copy_page(vpage);
    return seen;
}

int last_step(const run_state& r) {
    return static_cast<int>(r.steps.size()) - 1;
}

// The screen of a slide as a move to its step shows it: at the levels that
// draw the product, with the limits of the integral marked in window 2.
std::vector<uint8_t> as_moved_to(Seen& s, qv_enum3 level) {
    if (level != QV_ROOKIE && level != QV_NOVICE) return s.screen;
    EXPECT_EQ(copy_page(vpage), s.screen);
    const int active = getactivepage();
    setactivepage(vpage);
    draw_integral_limits(s.r, s.r.at);
    setactivepage(active);
    return copy_page(vpage);
}

TEST(Explore, AStepReachedByMovesIsTheStepTheSlideDrew) {
    for (const Pair& pair : kPairs) {
        for (const qv_enum3 level : kLevels) {
            SCOPED_TRACE(std::string(pair.what) + ", level " + std::to_string(level));
            // P stops the slide after its first step; S, S, S make steps 2 to 4.
            Seen forward = slide(pair, level, "p<poll 3>" + steps(3));
            ASSERT_EQ(forward.r.at, 4);
            const std::vector<uint8_t> expected = as_moved_to(forward, level);
            const Seen back_and_forth =
                slide(pair, level, "p<poll 3>" + steps(3) + "<left><right>");
            ASSERT_EQ(back_and_forth.r.at, 4);
            EXPECT_EQ(differing(expected, back_and_forth.screen, 0, 0, max_x - 1, max_y), 0);

            // Home, then n steps forward: step 1 + n of the slide.
            const int last = last_step(forward.r);
            for (const int n : {0, 6, last - 1}) {
                SCOPED_TRACE("n = " + std::to_string(n));
                Seen slid = slide(pair, level, "p<poll 3>" + steps(n));
                ASSERT_EQ(slid.r.at, 1 + n);
                const std::vector<uint8_t> slid_screen = as_moved_to(slid, level);
                const Seen moved =
                    slide(pair, level, "p<poll 3>" + steps(3) + "<home>" + repeat("<right>", n));
                ASSERT_EQ(moved.r.at, 1 + n);
                // At the last step the slide ends by itself, running, while
                // the moves leave it paused there: only the panels differ.
                const int bottom = n == last - 1 ? bot_3 : max_y;
                EXPECT_EQ(differing(slid_screen, moved.screen, 0, 0, max_x - 1, bottom), 0);
            }
        }
    }
}

TEST(Explore, PageUpAndPageDownLandOnTheRookiePauses) {
    const struct {
        const char* what;
        void (*define)();
    } pairs[] = {
        {"rect * rect", rect_and_rect},
        {"rect * triangle",
         [] {
             fwk_test::start();
             unit_pulse(QV_X);
             define(QV_H, {-2, 0, -0.5, 0, 0, 1, 0.5, 0, 2, 0});
         }},
        {"impulses with an echo * rect",
         [] {
             fwk_test::start();
             define(QV_X, {}, {0, 1, 0.5, 0.4});
             define(QV_H, {-2, 0, -0.25, 0, -0.25, 0.8, 0.25, 0.8, 0.25, 0, 2, 0});
         }},
    };
    for (const auto& pair : pairs) {
        SCOPED_TRACE(pair.what);
        // Where a Rookie slide really pauses.
        const Pair p{pair.what, pair.define};
        std::vector<int> pauses;
        {
            pair.define();
            display_level = QV_ROOKIE;
            run_state r;
            prepare_slide(r);
            while (r.at < last_step(r)) {
                display_pause = false;
                slide_step(r);
                if (display_pause) pauses.push_back(r.at);
            }
        }
        const int count = static_cast<int>(pauses.size());
        ASSERT_GE(count, 2);
        ASSERT_GT(pauses.front(), 1);

        // At Novice, from the first step: Page Down k times; past the last
        // pause it stays there.
        for (int k = 1; k <= count + 1; ++k) {
            const Seen down = slide(p, QV_NOVICE, "p" + repeat("<pgdn>", k));
            EXPECT_EQ(down.r.at, pauses[std::min(k, count) - 1]) << "Page Down x " << k;
        }
        // From the last step: Page Up k times; before the first pause it stays.
        for (int k = 1; k <= count + 1; ++k) {
            const Seen up = slide(p, QV_NOVICE, "p<end>" + repeat("<pgup>", k));
            EXPECT_EQ(up.r.at, pauses[std::max(count - k, 0)]) << "Page Up x " << k;
        }
    }
}

TEST(Explore, MovesStopAtTheEnds) {
    const int kHeld = 1000;
    const Seen left = slide(kPairs[0], QV_NOVICE, "p" + repeat("<left>", kHeld));
    EXPECT_EQ(left.r.at, 1);
    EXPECT_EQ(left.r.abort_operation, 1);
    const Seen right = slide(kPairs[0], QV_NOVICE, "p" + repeat("<right>", kHeld));
    EXPECT_EQ(right.r.at, last_step(right.r));
    EXPECT_EQ(right.r.abort_operation, 1);  // still paused at the end, not over
    // Moves with nowhere to go: Home at the first step, End at the last.
    const Seen home = slide(kPairs[0], QV_NOVICE, "p<home><home><left>");
    EXPECT_EQ(home.r.at, 1);

    // The pure rule, from a step and from beyond the end (the final screen).
    const std::vector<int> breakpoints = {5, 9};
    const struct {
        int key, at, to;
    } cases[] = {
        {kKeyLeft, 1, 1},     {kKeyRight, 12, 12},    {kKeyLeft, 13, 12},
        {kKeyRight, 13, 12},  {kKeyHome, 13, 1},      {kKeyEnd, 3, 12},
        {kKeyPageUp, 13, 9},  {kKeyPageUp, 9, 5},     {kKeyPageUp, 5, 5},
        {kKeyPageUp, 6, 5},   {kKeyPageDown, 13, 12}, {kKeyPageDown, 9, 9},
        {kKeyPageDown, 5, 9}, {kKeyPageDown, 1, 5},   {'x', 7, 7},
    };
    for (const auto& c : cases)
        EXPECT_EQ(move_target(c.key, c.at, 12, breakpoints), c.to) << c.key << " from " << c.at;
}

TEST(Explore, ARunningSlidePausesForAMoveAndResumesFromThere) {
    // Left while the slide runs: paused one step back, the hint says so.
    Seen seen = slide(kPairs[0], QV_NOVICE, "<poll 40><left>");
    EXPECT_TRUE(display_pause);
    const int at = seen.r.at;
    EXPECT_GT(at, 2);
    EXPECT_EQ(fwk_test::backend().hint(),
              "paused: \u2190 \u2192 step, PgUp PgDn breakpoints, Home End");

    // R from a step moved to runs the slide to its end.
    Seen resumed =
        slide(kPairs[0], QV_NOVICE, "p<poll 3>" + steps(5) + "<left><left><poll 3>r", false);
    EXPECT_EQ(resumed.r.abort_operation, 0);
    EXPECT_EQ(resumed.r.at, last_step(resumed.r));
    EXPECT_EQ(fwk_test::backend().hint(), "");

    // At the last step reached by End, S ends the slide.
    Seen ended = slide(kPairs[0], QV_NOVICE, "p<end><poll 3>s", false);
    EXPECT_EQ(ended.r.abort_operation, 0);
}

TEST(Explore, ALevelChangedWhileMovingDrawsTheNextMoveAtTheNewLevel) {
    // Novice to step 5, A, then back to step 4: the screen of an Advanced
    // slide at step 4.
    const Seen advanced = slide(kPairs[1], QV_ADVANCED, "p<poll 3>" + steps(3));
    const Seen changed = slide(kPairs[1], QV_NOVICE, "p<poll 3>" + steps(4) + "a<left>");
    ASSERT_EQ(changed.r.at, 4);
    EXPECT_EQ(display_level, QV_ADVANCED);
    EXPECT_EQ(differing(advanced.screen, changed.screen, 0, 0, max_x - 1, max_y), 0);
}

// Whole runs of a pair from the first prompt, with the keys after the slide.
struct Finished {
    std::vector<std::vector<uint8_t>> waits;  // the screen at every key wait
};

Finished whole_run(const Pair& pair, qv_enum3 level, const std::string& keys) {
    pair.define();
    display_level = level;
    user_set_level = true;
    previous_display_menu = QV_MAIN;
    display_menu = QV_EXECUTE;
    Finished f;
    fwk_test::backend().set_key_wait_hook([&](const uint8_t* shown) {
        f.waits.emplace_back(shown, shown + kScreenWidth * kScreenHeight);
    });
    fwk_test::backend().clear_tones();
    fwk_test::set_keys(keys);
    begin_convolution();
    fwk_test::backend().set_key_wait_hook(nullptr);
    return f;
}

// The final screen as a run leaves it for the main menu: all but panel 3,
// which is cleared on the way.
bool shows_final_screen(const std::vector<uint8_t>& final_screen) {
    const auto now = copy_page(vpage);
    return differing(final_screen, now, 0, 0, max_x - 1, max_y) ==
           differing(final_screen, now, MESSAGE3[0], MESSAGE3[1], max_x - 1, max_y);
}

// Where a colour lies in window 3, right of its label tab.
fwk_test::Box colour_box(const std::vector<uint8_t>& screen, int colour) {
    fwk_test::Box b;
    for (int y = top_3 + 1; y < bot_3; ++y)
        for (int x = 90; x < max_x; ++x) {
            if (screen[y * kScreenWidth + x] != colour) continue;
            b.left = std::min(b.left, x);
            b.right = std::max(b.right, x);
            b.top = std::min(b.top, y);
            b.bottom = std::max(b.bottom, y);
        }
    return b;
}

TEST(Explore, TheFinishedRunCanBeLookedAtAgain) {
    // Prompts (flip, scales, ready), the slide, "Calculation Concluded",
    // then the final screen and the keys there.
    const std::string to_final = "  <idle> <idle> ";
    const Finished plain = whole_run(kPairs[0], QV_NOVICE, to_final + " ");
    ASSERT_EQ(display_menu, QV_MAIN);
    const std::vector<uint8_t>& final_screen = plain.waits.back();

    const Finished looked = whole_run(kPairs[0], QV_NOVICE, to_final + "<home><pgdn><pgdn><end> ");
    ASSERT_EQ(display_menu, QV_MAIN);
    ASSERT_EQ(looked.waits.size(), plain.waits.size() + 4);
    // At the first step all of y lies ahead of t, in dark grey.
    const auto& home = looked.waits[plain.waits.size()];
    EXPECT_GT(colour_box(home, 8).right - colour_box(home, 8).left, 400);
    EXPECT_LT(colour_box(home, 14).right, colour_box(home, 14).left);  // no yellow
    // Two breakpoints on, at t = 0: yellow up to t, grey after it.
    const auto& middle = looked.waits[plain.waits.size() + 2];
    const fwk_test::Box yellow = colour_box(middle, 14), grey = colour_box(middle, 8);
    EXPECT_GT(yellow.right - yellow.left, 100);
    EXPECT_GT(grey.right - grey.left, 100);
    EXPECT_LE(yellow.right, grey.left + 3);  // the cursor may reach over t
    // End: all of y yellow again; Space: the final screen exactly as it was.
    const auto& end = looked.waits[plain.waits.size() + 3];
    EXPECT_LT(colour_box(end, 8).right, colour_box(end, 8).left);  // no grey
    EXPECT_TRUE(shows_final_screen(final_screen));

    EXPECT_EQ(fwk_test::backend().hint(), "");

    // R replays the slide from the step shown and the run ends again.
    const Finished replayed = whole_run(kPairs[0], QV_NOVICE, to_final + "<left><left>r<idle>  ");
    ASSERT_EQ(display_menu, QV_MAIN);
    // Two prompts before the slide, and the final screen twice.
    EXPECT_EQ(fwk_test::backend().sounds(2000, 75), 4u);
    EXPECT_TRUE(shows_final_screen(final_screen));

    // Any other key on the final screen, or while looking back, is the way out.
    for (const char* keys : {"q", "<left>q", "<left><esc>", "<up>", "<left><f1>"}) {
        whole_run(kPairs[0], QV_NOVICE, to_final + keys);
        EXPECT_EQ(display_menu, QV_MAIN) << keys;
        // No half of an extended key is left for the main menu (Up's scan
        // code would be read there as H).
        EXPECT_TRUE(fwk::console_script_empty()) << keys;
        EXPECT_EQ(kbhit(), 0) << keys;
        EXPECT_TRUE(shows_final_screen(final_screen)) << keys;
    }
}

TEST(Explore, TheHintNamesTheKeysOfEachState) {
    std::vector<std::string> hints;
    pulse_and_exponential();
    display_level = QV_NOVICE;
    user_set_level = true;
    previous_display_menu = QV_MAIN;
    display_menu = QV_EXECUTE;
    fwk_test::backend().set_key_wait_hook(
        [&](const uint8_t*) { hints.push_back(fwk_test::backend().hint()); });
    fwk_test::set_keys("  <idle> <poll 5>p<poll 3><esc> <poll 3>r<idle> <left><esc>");
    begin_convolution();
    fwk_test::backend().set_key_wait_hook(nullptr);
    // Every key read: three prompts, P read while the slide runs, Escape
    // read while it is paused, the abort confirmation and R, then
    // "Calculation Concluded", the final screen and the look back.
    const std::string paused = kPausedHint;
    const std::vector<std::string> expected = {
        "", "", "", "", paused, paused, paused, "", kFinishedHint, kLookingBackHint,
    };
    EXPECT_EQ(hints, expected);
    EXPECT_EQ(fwk_test::backend().hint(), "");
}

}  // namespace

namespace {

TEST(Explore, ControlBreakWhileMovingEndsTheProgramAsAnywhere) {
    for (const char* keys : {"  <idle> <poll 20>p<left><left><pgup><break>q",
                             "  <idle> <idle> <left><home><pgdn><break>q"}) {
        const auto r = fwk_test::run_program({"--headless", "--keys", keys, "-dn", "-me",
                                              FWK_EXAMPLES_DIR "/rectangular_pulse.fwk"});
        EXPECT_EQ(r.status, 1) << keys;
        EXPECT_EQ(r.out, "\n\nFatal Error in program: Faltwerk\nUser pressed Control-Break\n")
            << keys;
    }
}

}  // namespace

namespace {

// An impulse of y is drawn where its step is, even when the level changed
// to a barer one and back in between: coming back to Novice draws no arrow
// of an earlier step again at the new place.
TEST(Explore, AnImpulseOfYIsNotDrawnAgainAfterALevelChange) {
    impulses_in_both();
    display_level = QV_NOVICE;
    user_set_level = true;
    run_state r;
    prepare_slide(r);
    int k = 1;
    while (r.steps[k].iisum == 0) ++k;
    ASSERT_GT(r.steps[k].iisum, 0.5);
    // The slide to the impulse at Novice, ten steps at Intermediate, then
    // one more at Novice.
    fwk_test::set_keys("p<poll 3>" + steps(k - 1) + "i" + steps(10) + "n" + steps(1) +
                       "<esc><esc>");
    run_slide(r);
    ASSERT_EQ(r.at, k + 11);
    ASSERT_EQ(display_level, QV_NOVICE);
    const int column = r.steps[r.at].t_index - 1;
    EXPECT_LT(fwk_test::count_colour(vpage, column, top_3 + 4, column, x_axis_3 - 1, 14), 10);
    // The impulse itself is still there, at its own column (on the page its
    // step went to).
    const int own = r.steps[k].t_index;
    EXPECT_GT(std::max(fwk_test::count_colour(0, own, top_3 + 4, own, x_axis_3 - 1, 14),
                       fwk_test::count_colour(1, own, top_3 + 4, own, x_axis_3 - 1, 14)),
              30);
}

}  // namespace

namespace {

// The white columns in window 2 of the page shown.
std::vector<int> white_columns() {
    std::vector<int> columns;
    for (int x = 0; x < max_x; ++x)
        if (fwk_test::count_colour(vpage, x, top_2 + 1, x, bot_2 - 1, 15) > (bot_2 - top_2) / 2)
            columns.push_back(x);
    return columns;
}

// A step moved to at Rookie or Novice marks the limits of the integral in
// window 2; the slide's own steps and pauses do not.
TEST(Explore, AStepMovedToMarksTheLimitsOfTheIntegral) {
    for (const qv_enum3 level : kLevels) {
        SCOPED_TRACE(level);
        // P: a pause of the slide's own, nothing added.
        const Seen paused = slide(kPairs[0], level, "p<poll 3>" + steps(2));
        EXPECT_TRUE(white_columns().empty());

        // Page Down to the first breakpoint of two pulses: the overlap of
        // x(v) and h(t - v) starts at v = -0.5, where both limits lie.
        const Seen moved = slide(kPairs[0], level, "p<pgdn>");
        const double t = (moved.r.n - 2 * max_x) * (2.0 / max_x);
        const double lower = std::max(-0.5, t - 0.5), upper = std::min(0.5, t + 0.5);
        ASSERT_LE(lower, upper);
        EXPECT_LT(upper - lower, 0.01);
        const bool explained = level == QV_ROOKIE || level == QV_NOVICE;
        const std::vector<int> expected = {static_cast<int>(max_x * ((lower + 1) / 2))};
        EXPECT_EQ(white_columns(), explained ? expected : std::vector<int>{});

        // Further on, at t = 0.3 or so: two lines where the limits are.
        const Seen later = slide(kPairs[0], level, "p<pgdn><pgdn>" + repeat("<right>", 96));
        const double t2 = (later.r.n - 2 * max_x) * (2.0 / max_x);
        const std::vector<int> two = {static_cast<int>(max_x * ((t2 - 0.5 + 1) / 2)),
                                      static_cast<int>(max_x * ((0.5 + 1) / 2))};
        EXPECT_EQ(white_columns(), explained ? two : std::vector<int>{});
    }
}

}  // namespace

// The pointer in a run: "<drag X1 Y1 X2 Y2>" from window 1 to a column of
// window 3, a click there, the wheel.
std::string drag_to(int column) {
    return "<drag 100 30 " + std::to_string(column) + " 300>";
}

TEST(Explore, APointerDraggedToAColumnShowsTheStepTheArrowsReach) {
    const Pair& pair = kPairs[1];
    for (const qv_enum3 level : {QV_ROOKIE, QV_NOVICE, QV_ADVANCED}) {
        const Seen reference = slide(pair, level, "p<poll 3>");
        const int last = last_step(reference.r);
        for (const int j : {1, 2, 37, last / 2, last}) {
            SCOPED_TRACE("level " + std::to_string(level) + ", step " + std::to_string(j));
            const int column = reference.r.steps[j].t_index;
            const Seen arrows =
                slide(pair, level, "p<poll 3><end><home>" + repeat("<right>", j - 1));
            ASSERT_EQ(arrows.r.at, j);
            // Dragged from the last step back to it, and from step 1 on to it
            // (a step where the slide stopped by itself is drawn without
            // the limits a move shows, so step 1 must be moved to).
            for (const std::string& from :
                 {std::string("<end>"), std::string(j > 1 ? "" : "<end>")}) {
                const Seen dragged = slide(pair, level, "p<poll 3>" + from + drag_to(column));
                EXPECT_EQ(dragged.r.at, j) << from;
                EXPECT_EQ(differing(arrows.screen, dragged.screen, 0, 0, max_x - 1, max_y), 0)
                    << from;
            }
        }
    }
}

TEST(Explore, TheRunTakesClicksAndTheWheelOnlyWhilePaused) {
    const Pair& pair = kPairs[0];
    const Seen reference = slide(pair, QV_NOVICE, "p<poll 3>");
    const int last = last_step(reference.r);
    const int column = reference.r.steps[40].t_index;
    const int window_3 = (top_3 + bot_3) / 2, window_1 = (top_1 + bot_1) / 2;
    const struct {
        std::string keys;
        int at;
    } cases[] = {
        // A click in window 3 goes there; one in window 1 or on a panel does not.
        {"p<poll 3><click " + std::to_string(column) + " " + std::to_string(window_3) + ">", 40},
        {"p<poll 3><click " + std::to_string(column) + " " + std::to_string(window_1) + ">", 1},
        {"p<poll 3><click " + std::to_string(column) + " 340>", 1},
        // Off the screen, at its edges.
        {"p<poll 3><drag 100 30 -5000 -5000>", 1},
        {"p<poll 3><end><drag 100 30 99999 99999>", last},
        // The wheel: steps forward, steps back, never past an end.
        {"p<poll 3><wheel 3>", 4},
        {"p<poll 3><wheel 3><wheel -2>", 2},
        {"p<poll 3><wheel -5>", 1},
        // While the slide runs a click, a drag or the wheel does nothing:
        // P still stops it after its first step.
        {"<click " + std::to_string(column) + " " + std::to_string(window_3) + ">p<poll 3>", 1},
        {drag_to(column) + "<wheel 9>p<poll 3>", 1},
    };
    for (const auto& c : cases) {
        const Seen seen = slide(pair, QV_NOVICE, c.keys);
        EXPECT_EQ(seen.r.at, c.at) << c.keys;
        EXPECT_EQ(seen.r.abort_operation, 1) << c.keys;
    }
    // A page hears of the paused run's keys, the moves among them.
    slide(pair, QV_NOVICE, "p<poll 3>");
    const auto& waits = fwk_test::backend().recent_waits();
    const auto paused = std::find_if(waits.begin(), waits.end(), [](const fwk::Wait& w) {
        return w.kind == fwk::Wait::Run &&
               std::any_of(w.keys.begin(), w.keys.end(),
                           [](const fwk::WaitKey& k) { return k.code == kKeyLeft; });
    });
    EXPECT_NE(paused, waits.end());
    // A right click is Escape: it asks whether to abort, and a second one does.
    const Seen escaped = slide(pair, QV_NOVICE, "p<poll 3><rclick 5 5><rclick 5 5>", false);
    EXPECT_EQ(escaped.r.abort_operation, 1);
    EXPECT_EQ(escaped.r.at, 1);
}

TEST(Explore, APointerOnTheFinalScreenLooksBackIntoTheRun) {
    const std::string to_final = "  <idle> <idle> ";
    const Finished keys = whole_run(kPairs[0], QV_NOVICE, to_final + "<home><pgdn> ");
    ASSERT_EQ(display_menu, QV_MAIN);
    const std::vector<uint8_t> breakpoint = keys.waits.back();

    // The column of the first breakpoint, from a slide of the same pair.
    const Seen reference = slide(kPairs[0], QV_NOVICE, "p<poll 3>");
    const int column = reference.r.steps[reference.r.breakpoints.front()].t_index;
    const std::string click =
        "<click " + std::to_string(column) + " " + std::to_string((top_3 + bot_3) / 2) + ">";
    const Finished clicked = whole_run(kPairs[0], QV_NOVICE, to_final + click + " ");
    ASSERT_EQ(display_menu, QV_MAIN);
    ASSERT_EQ(clicked.waits.size(), keys.waits.size() - 1);
    EXPECT_EQ(differing(breakpoint, clicked.waits.back(), 0, 0, max_x - 1, max_y), 0);
    // A click off the windows leaves the final screen as it is; a right
    // click there is Escape, the way to the main menu.
    const Finished off = whole_run(kPairs[0], QV_NOVICE, to_final + "<click 5 345><rclick 5 345>");
    EXPECT_EQ(display_menu, QV_MAIN);
    EXPECT_TRUE(fwk::console_script_empty());
}

// The run's menu (M) and the Rookie warning take clicks on their lines.
TEST(Explore, TheRunMenuAndTheRookieWarningTakeClicks) {
    kPairs[0].define();
    const int x = menu_column() + 40;
    auto at = [&](const char* token, int row) {
        menu_text_style();
        return std::string("<") + token + " " + std::to_string(x) + " " +
               std::to_string(menu_row_y(row)) + ">";
    };
    // S (row 10) in the menu: a single step; A (row 6): the Advanced level.
    for (const auto& [row, letter] : {std::pair{10, "s"}, std::pair{6, "a"}}) {
        // (S drops the keys typed ahead: the rest waits for the step.)
        const Seen typed =
            slide(kPairs[0], QV_NOVICE, "p<poll 3>m" + at("move", row) + letter + "<poll 3>");
        const Seen clicked =
            slide(kPairs[0], QV_NOVICE, "p<poll 3>m" + at("click", row) + "<poll 3>");
        EXPECT_EQ(clicked.r.at, typed.r.at) << letter;
        EXPECT_EQ(display_level, letter == std::string("a") ? QV_ADVANCED : QV_NOVICE);
        EXPECT_EQ(differing(typed.screen, clicked.screen, 0, 0, max_x - 1, max_y), 0) << letter;
    }
    // The warning of a busy function at Rookie: "Press K if you still wish
    // to use" (row 8) keeps the Rookie level.
    const Pair busy{"zigzag", [] {
                        fwk_test::start();
                        zigzag(QV_X);
                        unit_pulse(QV_H);
                    }};
    const Seen kept = slide(busy, QV_NOVICE, "p<poll 3>k" + at("click", 8));
    EXPECT_EQ(display_level, QV_ROOKIE);
    EXPECT_EQ(kept.r.abort_operation, 1);
}
