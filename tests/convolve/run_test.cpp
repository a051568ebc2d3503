// The run sequence: refusals, the impulse warning, Escape at every prompt,
// whole runs at each level, and the pace of the slide.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "base/layout.h"
#include "base/menu_state.h"
#include "base/records.h"
#include "convolve/convolve.h"
#include "convolve/run_fixture.h"
#include "platform/graphics/console.h"
#include "platform/graphics/graphics.h"
#include "platform/out/png_writer.h"
#include "screen/panels.h"
#include "support/test_support.h"

namespace {

using fwk_test::beeped;
using fwk_test::count_colour;
using namespace run_fixture;

// The menu box with these rows, as the run draws its notices on the
// standard 640 x 350 screen: the box from (160, 105) to (480, 306) in blue,
// white text of size 5 (9 rows a line) from x = 190, row r centred on
// y = 106 + 9 r.
bool box_reads(std::initializer_list<std::pair<int, const char*>> rows) {
    const int box[] = {160, 105, 480, 105, 480, 306, 160, 306};
    return shows(160, 105, 480, 306, [&] {
        setfillstyle(SOLID_FILL, 1);
        setcolor(15);
        settextjustify(LEFT_TEXT, CENTER_TEXT);
        settextstyle(SMALL_FONT, HORIZ_DIR, 5);
        fillpoly(4, box);
        for (const auto& [r, text] : rows) outtextxy(190, 106 + 9 * r, text);
    });
}

void run(const std::string& keys, qv_enum1 previous = QV_MAIN) {
    fwk_test::set_keys(keys);
    fwk_test::backend().clear_tones();
    previous_display_menu = previous;
    display_menu = QV_EXECUTE;
    begin_convolution();
}

TEST(Run, RefusesUndefinedFunctions) {
    struct Case {
        bool x, h;
        int t_or_f;
        const char* reason;
    };
    const Case cases[] = {
        {false, true, 0, "   Function x(t) is undefined"},
        {true, false, 0, "   Function h(t) is undefined"},
        {false, false, 0, "Functions x(t) and h(t) are undefined"},
        {false, true, 1, "   Function x(f) is undefined"},
        {true, false, 1, "   Function h(f) is undefined"},
        {false, false, 1, "Functions x(f) and h(f) are undefined"},
    };
    for (const Case& c : cases) {
        fwk_test::start();
        if (c.x) unit_pulse(QV_X);
        if (c.h) unit_pulse(QV_H);
        t_or_f = c.t_or_f;
        run("q");  // any key returns
        EXPECT_EQ(display_menu, QV_MAIN) << c.reason;
        EXPECT_TRUE(beeped(3000)) << c.reason;
        EXPECT_TRUE(fwk::console_script_empty()) << c.reason;
        EXPECT_TRUE(box_reads({{1, "You may not perform a convolution"},
                               {2, "     at this time because:"},
                               {5, c.reason},
                               {7, "    Press space bar to return to"},
                               {8, "          the Main Menu"}}))
            << c.reason;
        EXPECT_TRUE(panel3_reads(1, "", "", "")) << c.reason;  // cleared after the key
    }
}

// Finite areas whose sums would overflow: refused before anything is drawn,
// so no "inf" can reach the screen; both functions stay as they were.
TEST(Run, RefusesImpulseAreasTooLargeForTheSums) {
    fwk_test::start();
    const fwk_test::Pairs pulse = {{-0.5, 0}, {-0.5, 1}, {0.5, 1}, {0.5, 0}};
    fwk_test::set_function(st, pulse, {{0, 1e308}, {0.5, 1e308}});
    fwk_test::set_function(sl, pulse);
    run("q");
    EXPECT_EQ(display_menu, QV_MAIN);
    EXPECT_TRUE(beeped(3000));
    EXPECT_TRUE(fwk::console_script_empty());
    EXPECT_TRUE(box_reads({{1, "You may not perform a convolution"},
                           {2, "     at this time because:"},
                           {3, "  the impulse areas are so large"},
                           {4, "  that the sums of the convolution"},
                           {5, "  would overflow."},
                           {7, "    Press space bar to return to"},
                           {8, "          the Main Menu"}}));
    EXPECT_EQ(st.defined, 1);
    EXPECT_EQ(sl.defined, 1);
    EXPECT_EQ(st.impl_hi[3], 1e308);
}

TEST(Run, ImpulseWarningOnlyWhenBothHaveImpulses) {
    struct Case {
        bool x_impulse, h_impulse;
    };
    for (const Case c :
         {Case{false, false}, Case{true, false}, Case{false, true}, Case{true, true}}) {
        fwk_test::start();
        define(QV_X, {-2, 0, -0.5, 0, -0.5, 1, 0.5, 1, 0.5, 0, 2, 0},
               c.x_impulse ? std::initializer_list<double>{0.25, 0.5}
                           : std::initializer_list<double>{});
        define(QV_H, {-2, 0, 0, 0, 0, 1, 0.5, 1, 0.5, 0, 2, 0},
               c.h_impulse ? std::initializer_list<double>{-0.25, 1}
                           : std::initializer_list<double>{});
        const bool warned = c.x_impulse && c.h_impulse;
        run("<esc>");  // declines the warning, or leaves at the first display
        EXPECT_EQ(display_menu, QV_MAIN);
        EXPECT_EQ(beeped(3000), warned) << c.x_impulse << c.h_impulse;
        EXPECT_EQ(beeped(2000), !warned) << c.x_impulse << c.h_impulse;
        if (warned) {
            EXPECT_TRUE(box_reads({{1, "             WARNING"},
                                   {2, "Both functions x(t) and h(t) contain"},
                                   {3, "Dirac Delta functions (impulses)."},
                                   {4, "While this algorithm will still produce"},
                                   {5, "useful results for most engineering"},
                                   {6, "applications, a rigorous explanation"},
                                   {7, "of the algorithm requires reasonably"},
                                   {8, "advanced mathematical techniques."},
                                   {10, "Press the space bar if you wish to"},
                                   {11, "view the results of the algorithm"},
                                   {12, "or the Escape Key if you do not wish"},
                                   {13, "to convolve two functions with"},
                                   {14, "impulses."}}));
        }
    }
}

// Columns of the progress box holding a yellow progress line: the box spans
// x = 190 ... 447 around y = 329 on the standard screen.
int progress_lines() {
    int n = 0;
    for (int x = 190; x <= 447; ++x) n += fwk_test::pixel(0, x, 329) == 14;
    return n;
}

TEST(Run, EscapeAtEachPrompt) {
    struct Case {
        const char* keys;
        qv_enum1 after;
        int lines;  // progress lines drawn, -1 when the pass never started
    };
    const Case cases[] = {
        {"<esc>", QV_DEFINE, -1},             // the original functions
        {" <esc>", QV_DEFINE, -1},            // after the flip
        {"  <esc>", QV_DEFINE, 1},            // seen at the first progress line
        {"  <poll 20><esc>", QV_DEFINE, 21},  // only ever at a progress line
        {"  <idle><esc>", QV_EXECUTE, 256},   // "Ready to Start": the run starts again
    };
    for (const Case& c : cases) {
        fwk_test::start({FWK_EXAMPLES_DIR "/rectangular_pulse.fwk"});
        run(c.keys, QV_DEFINE);
        EXPECT_EQ(display_menu, c.after) << c.keys;
        EXPECT_TRUE(fwk::console_script_empty()) << c.keys;
        if (c.lines >= 0) {
            EXPECT_EQ(progress_lines(), c.lines) << c.keys;
        }
        if (c.after == QV_EXECUTE) {
            // The pass completed: the scales are those of a pulse with itself.
            EXPECT_NEAR(c_scale, 1.0 / (x_axis_3 - top_3 - 4), 0.01 / 47);
        }
    }
}

// The result of a pulse with itself on page 0: a triangle up to 1.0 at t = 0.
void expect_triangle(const char* what) {
    const int peak_row = x_axis_3 - (x_axis_3 - top_3 - 4);
    EXPECT_GT(count_colour(0, 318, peak_row - 1, 322, peak_row + 1, 14), 0) << what;
    EXPECT_EQ(count_colour(0, 0, top_3 + 1, max_x - 1, peak_row - 2, 14), 0) << what;
    // y(-0.6875) = 0.3125
    const int row = x_axis_3 - static_cast<int>(0.3125 * (x_axis_3 - top_3 - 4));
    EXPECT_GT(count_colour(0, 100, row - 2, 100, row + 2, 14), 0) << what;
    EXPECT_GT(count_colour(0, 540, row - 2, 540, row + 2, 14), 0) << what;
}

TEST(Run, WholeRunAtEachLevel) {
    // The Rookie level pauses at every breakpoint; R resumes it.
    std::string resumes;
    for (int i = 0; i < 40; ++i) resumes += "<poll 30>r";
    struct Case {
        qv_enum3 level;
        std::string slide_keys;
    };
    const Case cases[] = {{QV_ROOKIE, resumes}, {QV_NOVICE, ""}, {QV_INTER, ""}, {QV_ADVANCED, ""}};
    for (const Case& c : cases) {
        fwk_test::start({FWK_EXAMPLES_DIR "/rectangular_pulse.fwk"});
        display_level = c.level;
        user_set_level = true;
        run("  <idle> " + c.slide_keys + "<idle>  ", QV_DEFINE);
        EXPECT_EQ(display_menu, QV_MAIN) << c.level;  // whatever the run started from
        EXPECT_FALSE(display_pause) << c.level;
        EXPECT_EQ(display_level, c.level);
        // (At Rookie the end screens take two of the spare Rs.)
        if (c.level != QV_ROOKIE) {
            EXPECT_TRUE(fwk::console_script_empty()) << c.level;
        }
        EXPECT_TRUE(panel3_reads(1, "", "", "")) << c.level;
        EXPECT_EQ(apage, 0);
        EXPECT_EQ(vpage, 0);
        expect_triangle(c.slide_keys.empty() ? "unpaused" : "rookie");
        // Breakpoint lines in window 3 only at Rookie.
        const int blue = count_colour(0, 0, top_3 + 1, max_x - 1, bot_3 - 1, 1);
        EXPECT_EQ(blue > 0, c.level == QV_ROOKIE) << c.level;
    }
}

TEST(Run, AbortedRunEndsInTheMainMenu) {
    fwk_test::start({FWK_EXAMPLES_DIR "/pulse_and_exponential.fwk"});
    run("  <idle> <poll 100><esc><esc> ", QV_DEFINE);
    EXPECT_EQ(display_menu, QV_MAIN);
    EXPECT_TRUE(panel3_reads(1, "", "", ""));
    EXPECT_TRUE(fwk::console_script_empty());
}

// Virtual milliseconds the slide of a unit pulse over another takes.
uint64_t slide_ms(qv_enum3 level, const std::string& keys) {
    fwk_test::start();
    unit_pulse(QV_X);
    unit_pulse(QV_H);
    display_level = level;
    user_set_level = true;
    run_state r;
    prepare_slide(r);
    fwk_test::set_keys(keys);
    const uint64_t t0 = fwk_test::backend().now_ms();
    run_slide(r);
    EXPECT_GE(r.n, r.nstop);
    return fwk_test::backend().now_ms() - t0;
}

// The headless clock moves only when the program waits. The slide waits
// after each step until that step's due time, the due times being summed in
// whole microseconds, so a slide takes the sum of its steps' paces rounded
// down to the millisecond, whatever its drawing costs. A unit pulse slid
// over another takes 650 steps; a step is 18 ms at Novice, 9 ms at
// Intermediate, 4.5 ms at Advanced.
TEST(Run, SlidePace) {
    struct Case {
        qv_enum3 level;
        const char* keys;
        uint64_t us;  // the steps' paces, added up
    };
    const Case cases[] = {
        {QV_NOVICE, "", 650 * 18000},
        {QV_INTER, "", 650 * 9000},
        {QV_ADVANCED, "", 650 * 4500},
        // + and - double and halve the speed. The keys are read one per
        // step, the first after the first step, which keeps the level's pace.
        {QV_NOVICE, "+", 18000 + 649 * 9000},
        {QV_NOVICE, "++", 18000 + 9000 + 648 * 4500},
        {QV_NOVICE, "+-", 18000 + 9000 + 648 * 18000},
        {QV_NOVICE, "-", 18000 + 649 * 36000},
        {QV_NOVICE, "--", 18000 + 36000 + 648 * 72000},
        // Four times as slow at most: the last three keys change nothing.
        {QV_NOVICE, "-----", 18000 + 36000 + 648 * 72000},
        // 32 times as fast at most: 18000 / 32 µs, in whole µs, from the
        // sixth step on.
        {QV_NOVICE, "+++++++++", 18000 + 9000 + 4500 + 2250 + 1125 + 645 * 562},
    };
    for (const Case& c : cases)
        EXPECT_EQ(slide_ms(c.level, c.keys), c.us / 1000) << c.level << " " << c.keys;
}

// Panel 3 as it looks with these lines, and whether a snapshot shows it.
std::vector<uint8_t> panel3_picture(const char* a, const char* b, const char* c) {
    fwk_test::start();
    message3(1, a, b, c);
    return copy_page(0);
}

int first_snapshot_with(const std::string& dir, const std::vector<uint8_t>& expected) {
    for (int k = 1;; ++k) {
        char name[16];
        std::snprintf(name, sizeof name, "/%04d.png", k);
        if (!std::filesystem::exists(dir + name)) return 0;
        std::vector<uint8_t> shot(kScreenWidth * kScreenHeight);
        if (!fwk::read_page_png(dir + name, shot.data())) return 0;
        if (differing(shot, expected, MESSAGE3[0], MESSAGE3[1], MESSAGE3[2], MESSAGE3[5]) == 0)
            return k;
    }
}

TEST(Run, WholeRunsOfTheProgramFromTheCommandLine) {
    const auto concluded = panel3_picture("Convolution Algorithm", "Calculation Concluded", "");
    const auto final_result =
        panel3_picture("Convolution Algorithm", "Original Functions", "and Final Result");
    // Rookie pauses at its breakpoints; the spare Rs that R leaves over are
    // read by the end screens and the main menu.
    std::string resumes;
    for (int i = 0; i < 40; ++i) resumes += "<poll 30>r";
    struct Case {
        const char* level;
        const char* file;
        std::string keys;
    };
    const Case cases[] = {
        {"-dk", "rectangular_pulse.fwk", "  <idle> " + resumes + "<idle>  qq"},
        {"-dn", "pulse_and_exponential.fwk", "  <idle> <idle>  qq"},
        {"-di", "triangle_and_echo.fwk", "  <idle> <idle>  qq"},
        {"-da", "impulses.fwk", "   <idle> <idle>  qq"},  // after the impulse warning
    };
    for (const Case& c : cases) {
        const std::string dir = fwk_test::fresh_dir("whole");
        const auto r = fwk_test::run_program({"--headless", "--snap", dir, "--keys", c.keys, "-me",
                                              c.level, FWK_EXAMPLES_DIR "/" + std::string(c.file)});
        EXPECT_EQ(r.status, 0) << c.level << r.err;
        const int at_end = first_snapshot_with(dir, concluded);
        EXPECT_GT(at_end, 3) << c.level;
        EXPECT_EQ(first_snapshot_with(dir, final_result), at_end + 1) << c.level;
    }
}

// --help names the keys of the slide that no panel shows: the pace, and
// moving in time through a paused or finished run.
TEST(Run, HelpNamesTheSlideKeys) {
    const auto r = fwk_test::run_program({"--help"});
    for (const char* phrase :
         {"+ and - make it twice as fast or twice as slow",
          "Left and Right step\n  back and forth in t",
          "PgUp and PgDn go to the previous or next breakpoint",
          "Home and End to the first or last step", "R on the final screen replays"})
        EXPECT_NE(r.out.find(phrase), std::string::npos) << phrase;
}

}  // namespace
