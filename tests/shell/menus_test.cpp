/*
 * Drives main_menu and exit_menu with scripted keys. Each run checks the resulting display_menu,
 * whether an invalid key beeped and filled the right-hand message panel with colour 4, and whether
 * the key script was used up. Further tests check that Execute records the main menu in
 * previous_display_menu, that the next key repaints the error panel on both pages, and that the
 * menu box is drawn only on page 0.
 */
#include "shell/menus.h"

#include <gtest/gtest.h>

#include <string>

#include "base/menu_state.h"
#include "platform/graphics/console.h"
#include "platform/graphics/graphics.h"
#include "support/test_support.h"

namespace {

using fwk_test::count_colour;

// The inside of the right message panel without its outline: columns 481–638 (158) by rows 311–348
// (38).
constexpr int kPanel3Inside = 158 * 38;

bool panel3_is(int colour) {
    // More than half the inside in one colour counts, so text drawn over the panel does not spoil
    // the check.
    return count_colour(0, 481, 311, 638, 348, colour) > kPanel3Inside / 2;
}

struct MenuCase {
    const char* keys;
    qv_enum1 before;
    qv_enum1 after;
    // A beep and the coloured panel are expected together.
    bool invalid;
};

TEST(Menus, KeysOfBothMenus) {
    // Letters work in either case. Esc leaves main unchanged without a beep, while in the exit
    // menu it returns to main; any other key stays put and beeps.
    const MenuCase cases[] = {
        {"c", QV_MAIN, QV_CLEAR_MENU, false}, {"C", QV_MAIN, QV_CLEAR_MENU, false},
        {"d", QV_MAIN, QV_DEFINE, false},     {"D", QV_MAIN, QV_DEFINE, false},
        {"e", QV_MAIN, QV_EXECUTE, false},    {"E", QV_MAIN, QV_EXECUTE, false},
        {"g", QV_MAIN, QV_COPYRIGHT, false},  {"G", QV_MAIN, QV_COPYRIGHT, false},
        {"h", QV_MAIN, QV_HORZ, false},       {"H", QV_MAIN, QV_HORZ, false},
        {"q", QV_MAIN, QV_EXIT, false},       {"Q", QV_MAIN, QV_EXIT, false},
        {"<esc>", QV_MAIN, QV_MAIN, false},   {"7", QV_MAIN, QV_MAIN, true},
        {"<space>", QV_MAIN, QV_MAIN, true},  {"<enter>", QV_MAIN, QV_MAIN, true},
        {"<up>", QV_MAIN, QV_MAIN, true},     {"x", QV_MAIN, QV_MAIN, true},
        {"q", QV_EXIT, QV_DOS, false},        {"Q", QV_EXIT, QV_DOS, false},
        {"<esc>", QV_EXIT, QV_MAIN, false},   {"d", QV_EXIT, QV_EXIT, true},
        {"<f1>", QV_EXIT, QV_EXIT, true},
    };
    for (const MenuCase& c : cases) {
        const std::string shown =
            std::string(c.keys) + (c.before == QV_MAIN ? " in main" : " in exit");
        fwk_test::start({}, c.keys);
        display_menu = c.before;
        if (c.before == QV_MAIN)
            main_menu();
        else
            exit_menu();
        EXPECT_EQ(display_menu, c.after) << shown;
        EXPECT_EQ(fwk_test::beeped(), c.invalid) << shown;
        EXPECT_EQ(panel3_is(4), c.invalid) << shown;
        EXPECT_TRUE(fwk::console_script_empty()) << shown;  // an arrow's scan code is swallowed
        // Both the active and the visible page must be back at 0 after each menu call.
        EXPECT_EQ(apage, 0);
        EXPECT_EQ(vpage, 0);
    }
}

TEST(Menus, ExecuteRemembersTheMainMenu) {
    fwk_test::start({}, "e");
    display_menu = QV_MAIN;
    // Set to something else first so that the test sees main_menu overwrite it.
    previous_display_menu = QV_EXIT;
    main_menu();
    EXPECT_EQ(previous_display_menu, QV_MAIN);
    EXPECT_EQ(display_menu, QV_EXECUTE);
}

TEST(Menus, TheNextKeyClearsTheErrorPanel) {
    // Each main_menu call reads one key: first the invalid 7, then Esc.
    fwk_test::start({}, "7<esc>");
    display_menu = QV_MAIN;
    main_menu();
    EXPECT_TRUE(panel3_is(4));
    main_menu();
    EXPECT_TRUE(panel3_is(1));
    // On page 1 the whole inside must be colour 1, with no leftover pixel.
    EXPECT_EQ(count_colour(1, 481, 311, 638, 348, 1), kPanel3Inside);  // on the other page too
}

TEST(Menus, MenuBoxIsDrawnOnPageZeroOnly) {
    fwk_test::start({}, "<esc>");
    display_menu = QV_MAIN;
    main_menu();
    // The point (170, 115) lies inside MENU_BOX: colour 1 on page 0, while page 1 keeps 7.
    EXPECT_EQ(fwk_test::pixel(0, 170, 115), 1);
    EXPECT_EQ(fwk_test::pixel(1, 170, 115), 7);
    EXPECT_EQ(def_on_screen, 0);
}

}  // namespace
