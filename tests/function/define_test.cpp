/*
 * Tests the define screens by queuing program arguments and keys with fwk_test::start, setting the
 * menu globals and function records, calling one screen routine and checking the menu state, the
 * records, the beep and screen pixels afterwards. Fn describes a record as flat t, value pairs
 * plus a defined flag. put writes an Fn into st or sl, and expect_is reads a record back through
 * vertex_list and impulse_list. The check that the console script is empty proves that each screen
 * read exactly the keys it was given.
 */
#include "function/define.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/layout.h"
#include "platform/graphics/console.h"
#include "platform/graphics/graphics.h"
#include "support/test_support.h"

namespace {

using fwk_test::count_colour;

// Counts pixels of colour 4 in the rectangle from (481, 311) to (638, 348) on page 0; more than
// 3000 means the panel was filled red, as it is for a refused key.
bool panel3_red() {
    return count_colour(0, 481, 311, 638, 348, 4) > 3000;
}

// The keys work in either case. An invalid key must beep and turn the panel red, and a valid one
// must do neither. "c " and "Cq" stay on the define menu because the key after C is only read as
// the end of the wait.
TEST(DefineMenu, Keys) {
    struct Case {
        const char* keys;
        qv_enum1 after;
        bool invalid;
    } cases[] = {
        {"s", QV_PREDEFINED, false}, {"S", QV_PREDEFINED, false}, {"a", QV_ARBITRARY, false},
        {"F", QV_TF_FILES, false},   {"m", QV_M_WINDOWS, false},  {"<esc>", QV_MAIN, false},
        {"c ", QV_DEFINE, false},    {"Cq", QV_DEFINE, false},    {"x", QV_DEFINE, true},
        {"<down>", QV_DEFINE, true},
    };
    for (const auto& c : cases) {
        fwk_test::start({}, c.keys);
        display_menu = QV_DEFINE;
        define_functions_menu();
        EXPECT_EQ(display_menu, c.after) << c.keys;
        EXPECT_EQ(fwk_test::beeped(), c.invalid) << c.keys;
        EXPECT_EQ(panel3_red(), c.invalid) << c.keys;
        EXPECT_TRUE(fwk::console_script_empty()) << c.keys;  // C waited for its key
        // Every path through the menu, refused keys included, must leave vpage at 0.
        EXPECT_EQ(vpage, 0);
    }
}

// Each screen's Escape returns to the define menu, and the last Escape leaves it for the main
// menu.
TEST(DefineMenu, TheDispatcherReturnsToTheMainMenu) {
    // Escape leads back from every screen.
    fwk_test::start({"-md"}, "a<esc>f<esc>m<esc>sx<esc><esc>");
    ASSERT_EQ(display_menu, QV_DEFINE);
    define_functions();
    EXPECT_EQ(display_menu, QV_MAIN);
    EXPECT_TRUE(fwk::console_script_empty());
}

// The defined flag is kept apart from the lists so that a record can hold lists while it is
// undefined.
struct Fn {
    bool defined;
    std::vector<double> corners;
    std::vector<double> impulses;
};

// Copies without a bounds check, so the lists must fit corner_hi and impl_hi. The counts are half
// the list lengths, because each entry is a pair.
void put(fwk_function& f, const Fn& fn) {
    std::copy(fn.corners.begin(), fn.corners.end(), f.corner_hi);
    std::copy(fn.impulses.begin(), fn.impulses.end(), f.impl_hi);
    f.vertices = static_cast<int16_t>(fn.corners.size() / 2);
    f.impnum = static_cast<int16_t>(fn.impulses.size() / 2);
    f.defined = fn.defined ? 1 : 0;
}

void expect_is(const fwk_function& f, const Fn& fn, const std::string& what) {
    EXPECT_EQ(f.defined, fn.defined ? 1 : 0) << what;
    EXPECT_EQ(fwk_test::vertex_list(f), fn.corners) << what;
    EXPECT_EQ(fwk_test::impulse_list(f), fn.impulses) << what;
}

// kPulse is a unit-high rectangle from -0.5 to 0.5, closed on the axis out to -2 and 2. kImpulses
// has no vertices. kRamp is a triangle plus an impulse of area 0.5 at 0.
const Fn kPulse = {true, {-2, 0, -0.5, 0, -0.5, 1, 0.5, 1, 0.5, 0, 2, 0}, {}};
const Fn kImpulses = {true, {}, {-0.5, 1, 0.25, -2}};
const Fn kRamp = {true, {-2, 0, 0, 0, 1, 0.5, 2, 0}, {0, 0.5}};

TEST(MoveOrSwap, CopiesAndSwaps) {
    // The undefined variants keep their lists, to show that copies and swaps move the lists
    // whatever the flag says.
    const Fn undefined_ramp = {false, kRamp.corners, kRamp.impulses};
    const Fn undefined_pulse = {false, kPulse.corners, kPulse.impulses};
    struct Case {
        const char* what;
        const char* keys;
        Fn x, h;
        Fn x_after, h_after;
    } cases[] = {
        {"copy h to x", "h<esc>", kPulse, kImpulses, kImpulses, kImpulses},
        {"copy x to h", "X<esc>", kPulse, kImpulses, kPulse, kPulse},
        {"copy an undefined h: x undefined, its lists kept", "h<esc>", kRamp, undefined_pulse,
         undefined_ramp, undefined_pulse},
        {"swap", "s<esc>", kPulse, kRamp, kRamp, kPulse},
        {"two swaps restore", "sS<esc>", kPulse, kRamp, kPulse, kRamp},
        {"swap with only x defined", "s<esc>", kPulse, undefined_ramp, undefined_pulse, kPulse},
        {"swap with both undefined", "s<esc>", undefined_pulse, undefined_ramp, undefined_pulse,
         undefined_ramp},
        {"a copy overwrites lists kept before", "h<esc>", undefined_pulse, kRamp, kRamp, kRamp},
    };
    for (const auto& c : cases) {
        fwk_test::start({}, c.keys);
        put(st, c.x);
        put(sl, c.h);
        // With these keys, h copies h into x, X copies x into h, and s or S swaps the two. A copy
        // or swap carries the defined flag along with the lists.
        switch_windows();
        expect_is(st, c.x_after, std::string(c.what) + ": x");
        expect_is(sl, c.h_after, std::string(c.what) + ": h");
        EXPECT_TRUE(fwk::console_script_empty()) << c.what;
    }
}

// The expected result shows that C leaves h undefined with both lists empty, and that 7 is refused
// with a beep.
TEST(MoveOrSwap, ClearAndInvalidKeys) {
    fwk_test::start({}, "cx7<esc>");
    put(st, kPulse);
    switch_windows();
    // The x after C was only the key that brought the menu back.
    expect_is(sl, {false, {}, {}}, "h");
    EXPECT_TRUE(fwk_test::beeped());
    EXPECT_TRUE(fwk::console_script_empty());
}

// The axis screen, started with these program arguments and keys.
void run_axis(const std::vector<std::string>& args, const std::string& keys) {
    fwk_test::start(args, keys);
    display_menu = QV_HORZ;
    define_horz();
}

// F switches only the axis wording to frequency. The record x is checked to be unchanged. The -hf
// argument starts the screen in frequency, T brings it back to time, and 7 beeps.
TEST(HorizontalAxis, KeysChangeOnlyTheWording) {
    fwk_test::start({}, "f<esc>");
    put(st, kPulse);
    display_menu = QV_HORZ;
    define_horz();
    EXPECT_EQ(display_menu, QV_MAIN);
    EXPECT_EQ(t_or_f, 1);
    EXPECT_EQ(horz_var, 'f');
    EXPECT_STREQ(t_or_f_string, "f");
    EXPECT_STREQ(t_or_f_y_string, "y(f)");
    expect_is(st, kPulse, "x");

    run_axis({"-hf"}, "Tt7<esc>");
    EXPECT_EQ(t_or_f, 0);
    EXPECT_STREQ(t_or_f_string, "t");
    EXPECT_STREQ(t_or_f_y_string, "y(t)");
    EXPECT_TRUE(fwk_test::beeped());
    EXPECT_TRUE(fwk::console_script_empty());
}

TEST(HorizontalAxis, TheDefinitionPanelFollows) {
    // The panel's formula "y(t) = x(t) * h(t) = ..." on time; after F the
    // panel is drawn again, in the f wording.
    run_axis({}, "<esc>");
    // panel_pixels returns the pixels of the MESSAGE2 panel, so equal vectors mean the panel was
    // drawn identically.
    const std::vector<int> time_panel = fwk_test::panel_pixels(MESSAGE2);
    run_axis({}, "f<esc>");
    EXPECT_NE(fwk_test::panel_pixels(MESSAGE2), time_panel);
    run_axis({"-hf"}, "<esc>");
    const std::vector<int> frequency_panel = fwk_test::panel_pixels(MESSAGE2);
    run_axis({}, "f<esc>");
    EXPECT_EQ(fwk_test::panel_pixels(MESSAGE2), frequency_panel);
}

}  // namespace
