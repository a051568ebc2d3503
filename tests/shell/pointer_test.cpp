// The pointer wherever a key works: a click on a menu line presses the key it
// names, a click anywhere else in a menu does nothing, waits for any key
// take a click, and a right click is Escape. Each case is the program run
// twice, once with the key and once with the pointer, and every screen it
// waited on compared.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "function/arbitrary.h"
#include "platform/graphics/console.h"
#include "screen/menu_box.h"
#include "screen/prompts.h"
#include "screen/text_entry.h"
#include "shell/menus.h"
#include "support/test_support.h"

namespace {

struct Screens {
    int status = -1;
    std::vector<std::string> screens;  // every snapshot, as PNG bytes
};

Screens run(const std::string& keys) {
    const std::string dir = fwk_test::fresh_dir("pointer");
    Screens r;
    r.status = fwk_test::run_program({"--headless", "--snap", dir, "--keys", keys}).status;
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir))
        names.push_back(e.path().string());
    std::sort(names.begin(), names.end());
    for (const std::string& n : names) r.screens.push_back(fwk_test::slurp(n));
    std::filesystem::remove_all(dir);
    return r;
}

std::string at(const char* token, int x, int y) {
    return std::string("<") + token + " " + std::to_string(x) + " " + std::to_string(y) + ">";
}

// A menu as a student reaches it (after the information screen's key), and
// the lines that name keys: their row in the menu box and the key typed.
struct Menu {
    const char* name;
    const char* path;
    std::vector<std::pair<int, std::string>> lines;
};

const Menu kMenus[] = {
    {"main", " ", {{4, "D"}, {6, "H"}, {8, "E"}, {10, "C"}, {12, "G"}, {14, "Q"}}},
    {"exit", " q", {{4, "Q"}, {6, "<esc>"}}},
    {"define", " d", {{4, "S"}, {6, "A"}, {8, "F"}, {10, "M"}, {12, "C"}, {14, "<esc>"}}},
    {"which function", " ds", {{4, "X"}, {6, "H"}, {8, "C"}, {10, "<esc>"}}},
    {"standard functions",
     " dsx",
     {{6, "I"},
      {7, "R"},
      {8, "T"},
      {9, "U"},
      {10, "L"},
      {11, "E"},
      {12, "S"},
      {14, "C"},
      {15, "<esc>"}}},
    {"file operations",
     " df",
     {{4, "1"}, {5, "2"}, {6, "3"}, {8, "4"}, {9, "5"}, {10, "6"}, {12, "C"}, {14, "<esc>"}}},
    {"move or swap", " dm", {{4, "H"}, {6, "X"}, {8, "S"}, {10, "C"}, {12, "<esc>"}}},
    {"horizontal axis", " h", {{10, "T"}, {12, "F"}, {14, "<esc>"}}},
};

class PointerTest : public ::testing::Test {
   protected:
    void SetUp() override {
        fwk_test::start();
        menu_text_style();
    }
    // A point on line row of the menu box: the middle of its text.
    static int line_y(int row) { return menu_row_y(row); }
    static int line_x() { return menu_column() + 60; }
};

TEST_F(PointerTest, AClickOnAMenuLinePressesTheKeyItNames) {
    for (const Menu& m : kMenus) {
        const Screens before = run(m.path);
        for (const auto& [row, key] : m.lines) {
            SCOPED_TRACE(std::string(m.name) + " menu, " + key);
            const int x = line_x(), y = line_y(row);
            // The key typed with the pointer resting where the click will be,
            // so that both runs show the same key under the pointer.
            const Screens typed = run(m.path + at("move", x, y) + key);
            const Screens clicked = run(m.path + at("click", x, y));
            ASSERT_TRUE(typed.screens != before.screens || typed.status != before.status);
            EXPECT_EQ(clicked.status, typed.status);
            EXPECT_TRUE(clicked.screens == typed.screens);
            // At the line's edges too: the left end of the box, its top row.
            const Screens edge = run(m.path + at("click", menu_column() - 20, y - 4));
            EXPECT_TRUE(edge.screens == clicked.screens);
        }
    }
}

TEST_F(PointerTest, AClickOffTheMenuLinesDoesNothing) {
    for (const Menu& m : kMenus) {
        SCOPED_TRACE(m.name);
        const Screens still = run(m.path);
        // The title, the rule, the rows between lines, beside the box, and
        // off the screen: no key, no invalid-key beep and panel.
        std::string clicks = at("click", line_x(), line_y(1)) + at("click", line_x(), line_y(2)) +
                             at("click", 40, line_y(m.lines.front().first)) +
                             at("click", 620, line_y(m.lines.back().first)) +
                             at("click", -30, -30) + at("click", 9999, 9999) + at("move", 5, 5) +
                             "<wheel 3>";
        for (int row = 3; row <= 16; ++row) {
            bool names_a_key = false;
            for (const auto& line : m.lines) names_a_key |= line.first == row;
            if (!names_a_key) clicks += at("click", line_x(), line_y(row));
        }
        const Screens clicked = run(m.path + clicks);
        EXPECT_EQ(clicked.status, still.status);
        EXPECT_TRUE(clicked.screens == still.screens);
    }
}

TEST_F(PointerTest, WaitsTakeAClickAndARightClickIsEscape) {
    const struct {
        const char* path;
        const char* key;
        const char* pointer;
    } cases[] = {
        // "Press any key" and "press the space bar" waits: a click anywhere.
        {"", " ", "<click 5 5>"},
        {" g", " ", "<click 320 300>"},
        {" c", " ", "<click 600 20>"},
        {" e", " ", "<click 5 5>"},  // no functions: the run is refused
        // A right click is Escape: in a menu, a number entry, a text entry
        // and the freehand editor.
        {" q", "<esc>", "<rclick 5 5>"},
        {" ds", "<esc>", "<rclick 320 150>"},
        {" dsxr", "<esc>", "<rclick 5 5>"},
        {" df1", "<esc>", "<rclick 5 5>"},
        {" dax<up>e", "<esc>", "<rclick 320 300>"},
        // In an entry a left click types nothing.
        {" dsxr", "<enter>", "<click 320 150><enter>"},
        {" df1", "<esc>", "<click 320 150><rclick 5 5>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.path) + " / " + c.pointer);
        // The pointer rests at 5, 5 (on no line) in both runs at the end.
        const Screens typed = run(std::string(c.path) + c.key + "<move 5 5>");
        const Screens pointed = run(std::string(c.path) + c.pointer + "<move 5 5>");
        EXPECT_EQ(pointed.status, typed.status);
        EXPECT_TRUE(pointed.screens == typed.screens);
        const Screens before = run(c.path);
        EXPECT_TRUE(typed.screens != before.screens || typed.status != before.status);
    }
}

// At every wait the backend hears what the program waits for, so that a
// page without a keyboard can offer the right buttons.
TEST_F(PointerTest, EveryWaitTellsWhatItWaitsFor) {
    auto& b = fwk_test::backend();
    fwk_test::set_keys("<f1>");
    main_menu();
    EXPECT_EQ(b.wait().kind, fwk::Wait::Menu);
    const std::vector<fwk::WaitKey> main_keys = {
        {'D', "D - Define Functions x and h"}, {'H', "H - Define Horizontal Axis"},
        {'E', "E - Execute Convolution"},      {'C', "C - Clear This Window From Screen"},
        {'G', "G - Show General Information"}, {'Q', "Q - Quit Faltwerk"}};
    EXPECT_EQ(b.wait().keys, main_keys);
    EXPECT_STREQ(fwk::wait_kind_name(b.wait().kind), "menu");

    fwk_test::set_keys(" ");
    press_space_to_continue();
    EXPECT_EQ(b.wait().kind, fwk::Wait::AnyKey);

    char text[100];
    fwk_test::set_keys("<esc>");
    grgetsde(320, 150, 0.5, text);
    EXPECT_EQ(b.wait().kind, fwk::Wait::Number);
    fwk_test::set_keys("<esc>");
    grgetse1(320, 150, text);
    EXPECT_EQ(b.wait().kind, fwk::Wait::Text);
    EXPECT_STREQ(fwk::wait_kind_name(b.wait().kind), "text");

    // The editor polls for keys; it tells its wait while it polls.
    fwk_test::set_keys("x<poll 5><esc>");
    draw_arbitrary();
    EXPECT_EQ(b.wait().kind, fwk::Wait::Editor);

    // A wait told once is not told again while it stays the same.
    const int told = b.waits_told();
    fwk_test::set_keys("<f1><f1><f1>");
    main_menu();
    main_menu();
    EXPECT_EQ(b.waits_told(), told + 1);
}

}  // namespace
