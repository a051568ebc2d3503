// Every menu's table: each row that names a key is reached by that key (a
// letter in either case) and by a click on its line, its line names the
// key it holds in both wordings, and a key no row holds is refused.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "base/menu_state.h"
#include "convolve/levels.h"
#include "files/dialogs.h"
#include "function/choices.h"
#include "function/define.h"
#include "platform/graphics/console.h"
#include "screen/menu_box.h"
#include "screen/prompts.h"
#include "shapes/standard.h"
#include "shell/menus.h"
#include "support/test_support.h"

namespace {

struct Table {
    const char* name;
    menu_table menu;
};

std::vector<Table> all_tables() {
    return {
        {"main", kMainMenu},
        {"exit", kExitMenu},
        {"define", kDefineMenu},
        {"move or swap", kMoveMenu},
        {"horizontal axis", kAxisMenu},
        {"which function", choose_function_menu("     Standard Functions Menu     ")},
        {"standard functions", standard_functions_menu()},
        {"file operations", kFileMenu},
        {"convolution algorithm", kRunMenu},
        {"rookie warning", kRookieWarning},
    };
}

// A key as a key script types it.
std::string typed(int key) {
    if (key == kEscape) return "<esc>";
    if (key == ' ') return "<space>";
    return std::string(1, static_cast<char>(key));
}

// The action read_menu answers for these keys (or pointer events).
int action_for(const menu_table& menu, const std::string& keys) {
    fwk_test::start({}, keys);
    return read_menu(menu);
}

TEST(MenuTables, EachRowIsReachedByItsKeyInBothCasesAndByItsLine) {
    for (const Table& t : all_tables()) {
        int rows_with_keys = 0;
        for (const menu_item& row : t.menu) {
            if (row.key == 0) continue;
            ++rows_with_keys;
            const std::string what = std::string(t.name) + " menu, key " + typed(row.key);
            SCOPED_TRACE(what);
            EXPECT_EQ(action_for(t.menu, typed(row.key)), row.action);
            EXPECT_FALSE(fwk_test::beeped());
            if (row.key >= 'A' && row.key <= 'Z') {
                EXPECT_EQ(action_for(t.menu, typed(row.key - 'A' + 'a')), row.action);
            }
            if (row.also) {
                EXPECT_EQ(action_for(t.menu, typed(row.also)), row.action);
            }
            if (!row.text) continue;  // a key no line names
            // The line names the key the row holds, on either axis.
            for (int axis : {0, 1}) {
                set_horizontal_axis(axis);
                EXPECT_EQ(menu_line_key(menu_item_text(row)), row.key) << menu_item_text(row);
            }
            set_horizontal_axis(0);
            // A click in the middle of the line's text (rows are measured in
            // the menus' text style).
            menu_text_style();
            char click[48];
            std::snprintf(click, sizeof click, "<click %d %d>", menu_column() + 60,
                          menu_row_y(row.row));
            EXPECT_EQ(action_for(t.menu, click), row.action);
        }
        EXPECT_GT(rows_with_keys, 1) << t.name;
    }
}

TEST(MenuTables, AKeyNoRowHoldsIsRefused) {
    for (const Table& t : all_tables()) {
        SCOPED_TRACE(t.name);
        // '7' and '~' are in no menu; an arrow reads as 0.
        for (const char* keys : {"7", "~", "<up>"}) {
            EXPECT_EQ(action_for(t.menu, keys), kNoMenuAction) << keys;
            EXPECT_TRUE(fwk_test::beeped()) << keys;
            EXPECT_TRUE(fwk::console_script_empty()) << keys;
        }
    }
}

// The run's keys, as the slide, its menu and the look back read them.
TEST(MenuTables, TheRunsKeys) {
    const std::pair<int, run_key> cases[] = {
        {'k', run_key::rookie},   {'N', run_key::novice},    {'i', run_key::intermediate},
        {'A', run_key::advanced}, {'p', run_key::pause},     {'R', run_key::resume},
        {'s', run_key::one_step}, {'m', run_key::menu},      {' ', run_key::go_on},
        {'c', run_key::clear},    {kEscape, run_key::abort}, {'?', run_key::predict},
        {'y', run_key::predict},  {'Y', run_key::predict},   {'+', run_key::none},
        {'x', run_key::none},     {0, run_key::none},        {0x148, run_key::none},
    };
    for (const auto& [key, expected] : cases) EXPECT_EQ(run_key_of(key), expected) << key;
}

}  // namespace
