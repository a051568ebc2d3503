// Display levels and the keys of the slide: the first level, the Rookie
// warning, pause, single steps, the run's menu and the abort confirmation.
#include "convolve/levels.h"

#include <gtest/gtest.h>

#include <string>

#include "base/layout.h"
#include "base/menu_state.h"
#include "base/records.h"
#include "convolve/convolve.h"
#include "convolve/run_fixture.h"
#include "platform/graphics/console.h"
#include "platform/graphics/graphics.h"
#include "support/test_support.h"

namespace {

using fwk_test::beeped;
using namespace run_fixture;

// A unit pulse with itself, or with a zigzag of 12 vertices as h.
void two_functions(bool busy) {
    fwk_test::start();
    unit_pulse(QV_X);
    if (busy)
        zigzag(QV_H);
    else
        unit_pulse(QV_H);
}

TEST(Levels, FirstLevelFollowsTheVertexCount) {
    for (const bool busy : {false, true}) {
        two_functions(busy);
        ASSERT_EQ(sl.vertices >= 10, busy);
        display_level = QV_AUTO;
        user_set_level = false;
        fwk_test::set_keys("q");  // no warning may read it
        run_state r;
        prepare_slide(r);
        EXPECT_EQ(display_level, busy ? QV_NOVICE : QV_ROOKIE);
        EXPECT_FALSE(fwk::console_script_empty());
    }
}

TEST(Levels, RookieWarning) {
    struct Case {
        const char* keys;
        int returned;
        qv_enum3 level;
        bool invalid;
    };
    const Case cases[] = {
        {"n", 'n', QV_NOVICE, false},     {"I", 'I', QV_INTER, false},
        {"a", 'a', QV_ADVANCED, false},   {"K", 'k', QV_ROOKIE, false},
        {"<esc>", 'k', QV_ROOKIE, false},  // Escape keeps Rookie, it does not abort
        {"xp n", 'n', QV_NOVICE, true},
    };
    for (const Case& c : cases) {
        two_functions(true);
        // As during the slide: page 0 drawn, page 1 shown.
        apage = 0;
        vpage = 1;
        setactivepage(0);
        setvisualpage(1);
        display_level = QV_ROOKIE;
        user_set_level = false;
        const auto page0 = copy_page(0), page1 = copy_page(1);
        fwk_test::set_keys(c.keys);
        EXPECT_EQ(check_display_level(1), c.returned) << c.keys;
        EXPECT_EQ(display_level, c.level) << c.keys;
        EXPECT_TRUE(user_set_level) << c.keys;
        EXPECT_EQ(beeped(3000), c.invalid) << c.keys;
        EXPECT_TRUE(fwk::console_script_empty()) << c.keys;
        EXPECT_EQ(apage, 0) << c.keys;
        // The box was drawn over the page shown and the screen under it restored.
        const int* b = MENU_BOX;
        EXPECT_EQ(differing(page0, copy_page(0), b[0], b[1], b[2], b[5]), 0) << c.keys;
        EXPECT_EQ(differing(page1, copy_page(1), b[0], b[1], b[2], b[5]), 0) << c.keys;
    }
    // Fewer than 10 vertices: Rookie without a word.
    two_functions(false);
    display_level = QV_ROOKIE;
    fwk_test::set_keys("n");
    EXPECT_EQ(check_display_level(1), 'k');
    EXPECT_EQ(display_level, QV_ROOKIE);
    EXPECT_FALSE(fwk::console_script_empty());
}

// A pulse with itself, at Novice, with the slide prepared; keys for the slide.
run_state novice_slide(const std::string& keys) {
    two_functions(false);
    display_level = QV_NOVICE;
    user_set_level = true;
    run_state r;
    prepare_slide(r);
    fwk_test::set_keys(keys);
    fwk_test::backend().clear_tones();
    return r;
}

// The short 2000 Hz clicks of S.
int clicks() {
    return static_cast<int>(fwk_test::backend().sounds(2000, 1));
}

TEST(Levels, PauseAndSingleSteps) {
    // P in the first pass, after the first step.
    run_state paused = novice_slide("p<poll 3><esc><esc>");
    run_slide(paused);
    EXPECT_EQ(paused.abort_operation, 1);
    EXPECT_TRUE(display_pause);
    EXPECT_TRUE(
        panel3_reads(4, "Press Escape Key Again", "To Abort Convolution", "Space Bar to Continue"));

    // Two S: two steps (one sample each here, inside the active range), then paused.
    run_state stepped = novice_slide("p<poll 3>s<poll 3>s<poll 3><esc><esc>");
    run_slide(stepped);
    EXPECT_EQ(stepped.n, paused.n + 2);
    EXPECT_TRUE(display_pause);
    EXPECT_FALSE(single_step);
    EXPECT_EQ(clicks(), 2);

    // R resumes to the end.
    run_state resumed = novice_slide("p<poll 3>s<poll 3>s<poll 3>r");
    run_slide(resumed);
    EXPECT_GE(resumed.n, resumed.nstop);
    EXPECT_EQ(resumed.abort_operation, 0);
    EXPECT_FALSE(display_pause);
}

TEST(Levels, LevelKeyWhilePausedTakesEffectAtTheNextStep) {
    run_state r = novice_slide("p<poll 2>a<poll 2><esc><esc>");
    run_slide(r);
    const int n = r.n;
    EXPECT_EQ(display_level, QV_ADVANCED);
    EXPECT_TRUE(user_set_level);
    EXPECT_EQ(r.old_display_level, QV_NOVICE);  // nothing redrawn yet

    r.quit = r.abort_operation = 0;
    fwk_test::set_keys("s<poll 2><esc><esc>");
    run_slide(r);
    EXPECT_EQ(r.old_display_level, QV_ADVANCED);
    EXPECT_EQ(r.n, n + 1);
}

TEST(Levels, EscapeAndTheRunsMenu) {
    struct Case {
        const char* keys;
        bool aborted;
        bool invalid;
        qv_enum3 level;
    };
    const Case cases[] = {
        {"<esc><esc>", true, false, QV_NOVICE},  // confirmed
        {"<esc> ", false, false, QV_NOVICE},     // any other key goes on
        {"m<esc>", true, false, QV_NOVICE},      // in the menu: at once
        {"mc", false, false, QV_NOVICE},         // the menu closes, the slide goes on
        {"mx<esc>", true, true, QV_NOVICE},      // an invalid key shows the menu again
        {"ma", false, false, QV_ADVANCED},       // a level from the menu
        {"m+<esc>", true, true, QV_NOVICE},      // + is no key of the menu
        {"+q-7", false, false, QV_NOVICE},       // other keys are ignored in the slide
    };
    for (const Case& c : cases) {
        run_state r = novice_slide(c.keys);
        run_slide(r);
        EXPECT_EQ(r.abort_operation == 1, c.aborted) << c.keys;
        EXPECT_EQ(r.quit == 1, c.aborted) << c.keys;
        EXPECT_EQ(beeped(3000), c.invalid) << c.keys;
        EXPECT_EQ(display_level, c.level) << c.keys;
        EXPECT_TRUE(fwk::console_script_empty()) << c.keys;
        if (!c.aborted) {
            EXPECT_GE(r.n, r.nstop) << c.keys;
        }
    }
}

TEST(Levels, LevelIsKeptForTheNextRun) {
    fwk_test::start({FWK_EXAMPLES_DIR "/rectangular_pulse.fwk"});
    display_level = QV_AUTO;
    user_set_level = false;
    display_menu = QV_EXECUTE;
    fwk_test::set_keys("  <idle> <poll 20>a<poll 20><esc><esc> ");
    begin_convolution();
    EXPECT_EQ(display_level, QV_ADVANCED);
    EXPECT_TRUE(user_set_level);

    // The next run, with a busy h, starts at Advanced without a warning.
    zigzag(QV_H);
    display_menu = QV_EXECUTE;
    fwk_test::set_keys("  <idle> <idle>  ");
    fwk_test::backend().clear_tones();
    begin_convolution();
    EXPECT_EQ(display_level, QV_ADVANCED);
    EXPECT_EQ(display_menu, QV_MAIN);
    EXPECT_TRUE(fwk::console_script_empty());

    // K during a run with that h: the warning, and N there.
    display_menu = QV_EXECUTE;
    fwk_test::set_keys("  <idle> <poll 20>kn<idle>  ");
    begin_convolution();
    EXPECT_EQ(display_level, QV_NOVICE);
    EXPECT_TRUE(fwk::console_script_empty());
}

}  // namespace
