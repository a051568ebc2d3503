// The texts a reader is given: the strings that stand on the screen as a
// sighted student sees them, in reading order, told to the backend at key
// reads. Driven through the program's own screens on the headless backend.
#include "platform/graphics/screen_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/layout.h"
#include "base/menu_state.h"
#include "platform/graphics/console.h"
#include "platform/graphics/graphics.h"
#include "screen/drawing.h"
#include "screen/menu_box.h"
#include "screen/panels.h"
#include "screen/text_entry.h"
#include "shell/menus.h"
#include "support/test_support.h"

namespace {

using Lines = std::vector<std::string>;

Lines shown() {
    return fwk::screen_text(getvisualpage());
}

bool has(const Lines& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// Where a line stands among the lines; lines.size() when it is not there.
size_t place(const Lines& lines, const std::string& line) {
    return static_cast<size_t>(std::find(lines.begin(), lines.end(), line) - lines.begin());
}

std::string joined(const Lines& lines) {
    std::string all;
    for (const std::string& l : lines) all += "[" + l + "] ";
    return all;
}

// The main menu as the program shows it: its lines, in order, then the
// panels from the left; the numbers along the axes are not read.
TEST(ScreenText, MainMenuIsReadInOrder) {
    fwk_test::start({}, "q");
    message3(4, "That is not a valid key", "Please try again", "");
    main_menu();
    const Lines told = fwk_test::backend().text();
    SCOPED_TRACE(joined(told));
    const Lines menu = {"Main Menu",
                        "---------------------------------",
                        "D - Define Functions x and h",
                        "H - Define Horizontal Axis",
                        "E - Execute Convolution",
                        "C - Clear This Window From Screen",
                        "G - Show General Information",
                        "Q - Quit Faltwerk"};
    const size_t first = place(told, menu[0]);
    ASSERT_LT(first + menu.size(), told.size());
    EXPECT_EQ(Lines(told.begin() + static_cast<long>(first),
                    told.begin() + static_cast<long>(first + menu.size())),
              menu);
    // The left panel, then the middle one.
    EXPECT_EQ(place(told, "Press") + 1, place(told, "D, H, E, C, G or Q"));
    EXPECT_LT(place(told, "D, H, E, C, G or Q"),
              place(told, "Mathematical definition of the convolution operation"));
    EXPECT_LT(place(told, "Q - Quit Faltwerk"), place(told, "Press"));
    // Each panel whole, its lines together, then the next one.
    EXPECT_EQ(place(told, "Mathematical definition of the convolution operation") + 1,
              place(told, "y(t) = x(t) * h(t) =   x(v) h(t-v) dv"));
    EXPECT_EQ(place(told, "y(t) = x(t) * h(t) =   x(v) h(t-v) dv") + 1,
              place(told, "That is not a valid key"));
    EXPECT_EQ(place(told, "Please try again") + 1, told.size());
    for (const std::string& l : told) {
        EXPECT_EQ(l.find("0.5"), std::string::npos) << l;
        EXPECT_NE(l, "t");
    }
}

// A panel drawn again says its new words only; a panel cleared says none;
// a page cleared says nothing at all.
TEST(ScreenText, PanelsRedrawnAndPagesCleared) {
    fwk_test::start({}, "aaa");
    message3(4, "Could Not Open", "Specified File", "");
    qv_getkey();
    EXPECT_TRUE(has(fwk_test::backend().text(), "Could Not Open"));
    EXPECT_TRUE(has(fwk_test::backend().text(), "Specified File"));

    message3(1, "Saved", "", "");
    qv_getkey();
    Lines told = fwk_test::backend().text();
    EXPECT_TRUE(has(told, "Saved")) << joined(told);
    EXPECT_FALSE(has(told, "Could Not Open")) << joined(told);
    EXPECT_FALSE(has(told, "Specified File")) << joined(told);

    // Panels are drawn on both pages: the other page says the same.
    setvisualpage(1 - getvisualpage());
    EXPECT_TRUE(has(shown(), "Saved"));
    setvisualpage(1 - getvisualpage());

    message3(1, "", "", "");
    EXPECT_FALSE(has(shown(), "Saved"));
    cleardevice();
    EXPECT_TRUE(shown().empty()) << joined(shown());
    qv_getkey();
    EXPECT_TRUE(fwk_test::backend().text().empty());
}

// A menu box put over the screen and taken away again (as the file
// dialogs do): what was under it is said again, with the picture.
TEST(ScreenText, PictureTakenAndPutBack) {
    fwk_test::start();
    use_page_zero();
    const menu_line lines[] = {{1, "First menu"}, {3, "A - An answer"}};
    draw_menu_lines(1, lines);
    ASSERT_TRUE(has(shown(), "A - An answer")) << joined(shown());
    save_screen();  // takes the box's picture, then paints the box over
    EXPECT_FALSE(has(shown(), "A - An answer"));
    menu_text_style();
    menu_row(3, "Another question");
    EXPECT_TRUE(has(shown(), "Another question"));
    restore_screen();
    EXPECT_TRUE(has(shown(), "A - An answer")) << joined(shown());
    EXPECT_TRUE(has(shown(), "First menu"));
    EXPECT_FALSE(has(shown(), "Another question"));
}

// An entry draws and erases its characters one by one, and its default in
// another colour: the reader gets the text as it stands, never the
// blinking cursor.
TEST(ScreenText, AnEntryAsItIsTyped) {
    fwk_test::start({}, "2<bs>5.<bs>.25<enter>");
    use_page_zero();
    const menu_line title[] = {{1, "Enter a number"}};
    draw_menu_lines(1, title);
    std::vector<Lines> at_keys;
    fwk_test::backend().set_key_wait_hook([&](const uint8_t*) { at_keys.push_back(shown()); });
    char text[kEntryBufferSize] = {};
    setcolor(15);
    menu_text_style();
    grgetsde(menu_column(), menu_row_y(3), 0.5, text);
    EXPECT_STREQ(text, "5.25");
    std::vector<std::string> entry;
    for (const Lines& l : at_keys) {
        // The entry is the line under the menu's title, when it has text.
        const size_t title = place(l, "Enter a number");
        ASSERT_LT(title, l.size()) << joined(l);
        entry.push_back(title + 1 < l.size() ? l[title + 1] : "");
    }
    // The default, then each key's result (the first key erases the
    // default); consecutive waits may show the same text.
    entry.erase(std::unique(entry.begin(), entry.end()), entry.end());
    EXPECT_EQ(entry,
              (std::vector<std::string>{"0.5", "2", "", "5", "5.", "5", "5.", "5.2", "5.25"}))
        << ::testing::PrintToString(entry);
    for (const Lines& l : at_keys)
        for (const std::string& s : l) EXPECT_EQ(s.find('_'), std::string::npos) << s;
}

// A label that moves along its line (as a run's numbers do at every step)
// replaces the one it is written over; strings beside it, or on the lines
// above and below, stay. Far more strings than a page keeps leave the
// newest ones.
TEST(ScreenText, StringsWrittenOverAndManyStrings) {
    fwk_test::start();
    cleardevice();
    settextjustify(LEFT_TEXT, TOP_TEXT);
    settextstyle(SMALL_FONT, HORIZ_DIR, 4);
    setcolor(15);
    outtextxy(100, 50, "v = 0.1");
    outtextxy(300, 50, "beside");
    outtextxy(100, 40, "above");
    outtextxy(100, 60, "below");
    outtextxy(104, 50, "v = 0.2");
    EXPECT_EQ(shown(), (Lines{"above", "v = 0.2", "below", "beside"})) << joined(shown());

    // 600 numbers, each in a place of its own: a page keeps at most 256
    // strings, the newest.
    cleardevice();
    for (int i = 0; i < 600; ++i) {
        const std::string n = std::to_string(i);
        outtextxy((i % 20) * 30, (i / 20) * 11, n.c_str());
    }
    std::vector<int> numbers;
    for (const std::string& line : shown()) {
        size_t at = 0;
        while (at < line.size()) {
            size_t used = 0;
            numbers.push_back(std::stoi(line.substr(at), &used));
            at += used;
            while (at < line.size() && line[at] == ' ') ++at;
        }
    }
    std::sort(numbers.begin(), numbers.end());
    ASSERT_GE(numbers.size(), 192u);
    EXPECT_LE(numbers.size(), 256u);
    EXPECT_EQ(numbers.back(), 599);
    // No gaps: the strings kept are the newest ones.
    EXPECT_EQ(numbers.front(), 600 - static_cast<int>(numbers.size()));
}

}  // namespace
