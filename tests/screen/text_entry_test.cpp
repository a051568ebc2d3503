#include "screen/text_entry.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/layout.h"
#include "platform/backends/keyscript.h"
#include "platform/graphics/console.h"
#include "platform/graphics/graphics.h"
#include "screen/prompts.h"
#include "support/test_support.h"

namespace {

using fwk_test::count_colour;
using State = line_editor::state;

// The codes getch delivers for a key script.
std::vector<int> codes_of(const std::string& script) {
    std::vector<fwk::ScriptToken> tokens;
    std::string error;
    EXPECT_TRUE(fwk::parse_key_script(script, tokens, error)) << error;
    std::vector<int> codes;
    for (const auto& t : tokens) {
        if (t.extended) codes.push_back(0);
        codes.push_back(t.code);
    }
    return codes;
}

struct EditCase {
    line_editor::kind kind;
    std::string keys;
    State state;
    std::string text;  // the whole buffer up to the count, zero bytes included
    int keys_used;     // keys taken before the editor stopped (-1: all)
};

constexpr auto kText = line_editor::kind::text;
constexpr auto kNumber = line_editor::kind::number;
const std::string k29(29, '9');

TEST(LineEditor, KeySequences) {
    const EditCase cases[] = {
        {kNumber, "7<enter>", State::done, "7", -1},
        {kNumber, "12<bs>3<enter>", State::done, "13", -1},
        {kNumber, "<bs><bs><enter>", State::done, "", -1},
        {kNumber, "1<esc>", State::cancelled, "1", -1},
        // An extended key is kept as 0 and its scan code as one more character.
        {kNumber, "0.5<left><enter>", State::done, std::string("0.5\0K", 5), -1},
        // A full entry refuses characters and extended keys; only Enter,
        // Escape and Backspace act on it.
        {kNumber, k29 + "12<left>", State::editing, k29, -1},
        {kNumber, k29 + "1<bs>2<enter>", State::done, std::string(28, '9') + "2", -1},
        {kNumber, k29 + "1<esc>", State::cancelled, k29, -1},
        {kNumber, "", State::editing, "", -1},
        {kText, "ab<enter>", State::done, "ab\r", -1},
        {kText, "<enter>", State::done, "\r", -1},
        {kText, "abc<esc>", State::cancelled, "abc", -1},
        {kText, "ab<up>", State::done, "", 3},
        {kText, "a<bs><bs>b<enter>", State::done, "b\r", -1},
        {kText, k29 + "x<enter>", State::done, k29 + "\r", -1},
        {kText, k29 + "<up>", State::editing, k29, -1},
        {kText, std::string(28, 'x') + "<enter>", State::done, std::string(28, 'x') + "\r", -1},
    };
    for (const EditCase& c : cases) {
        line_editor ed(c.kind, {100, 50, 8, 10, 480});
        const std::vector<int> codes = codes_of(c.keys);
        int used = 0;
        for (int code : codes) {
            if (ed.current() != State::editing) break;
            line_editor::change change;
            ed.key(code, change);
            ++used;
        }
        EXPECT_EQ(ed.current(), c.state) << c.keys;
        EXPECT_EQ(std::string(ed.text(), static_cast<size_t>(ed.length())), c.text) << c.keys;
        EXPECT_EQ(used, c.keys_used < 0 ? static_cast<int>(codes.size()) : c.keys_used) << c.keys;
    }
}

TEST(LineEditor, WrapsUnderTheFirstCharacterAndBackspacesAcrossTheWrap) {
    // Characters at 400, 408, ... 472; the eleventh would start at 480.
    line_editor ed(kNumber, {400, 50, 8, 10, 480});
    line_editor::change c;
    for (int i = 0; i < 10; ++i) ed.key('1', c);
    EXPECT_EQ(c.x, 472);
    EXPECT_EQ(c.y, 50);
    ed.key('2', c);
    EXPECT_EQ(c.what, line_editor::change::drawn);
    EXPECT_EQ(c.x, 400);
    EXPECT_EQ(c.y, 60);
    ed.key('3', c);
    EXPECT_EQ(c.x, 408);
    EXPECT_EQ(ed.cursor_x(), 416);
    EXPECT_EQ(ed.cursor_y(), 60);

    ed.key(8, c);
    ed.key(8, c);
    EXPECT_EQ(c.what, line_editor::change::erased);
    EXPECT_EQ(c.ch, '2');
    EXPECT_EQ(c.x, 400);
    EXPECT_EQ(c.y, 60);
    ed.key(8, c);  // back on the first line, where the character was drawn
    EXPECT_EQ(c.ch, '1');
    EXPECT_EQ(c.x, 472);
    EXPECT_EQ(c.y, 50);
    EXPECT_EQ(ed.cursor_x(), 472);
    EXPECT_EQ(ed.cursor_y(), 50);
}

// The routines on the screen, in the shape screens' style: white text centred
// at (320, 200) on blue.
void entry_screen(const std::string& keys) {
    fwk_test::start({}, keys);
    setfillstyle(SOLID_FILL, 1);
    setcolor(1);
    fillpoly(4, MENU_BOX);
    settextjustify(CENTER_TEXT, CENTER_TEXT);
    settextstyle(SMALL_FONT, HORIZ_DIR, 4);
    setcolor(15);
}

int yellow_in_entry() {
    return count_colour(0, 200, 190, 470, 210, 14);
}

TEST(NumberEntry, DefaultsAndTypedText) {
    struct Case {
        const char* keys;
        double def;
        int result;
        std::string text;
    } cases[] = {
        {"<enter>", 1.0 / 3, '0', "0.3333"},
        {"<enter>", -2, '-', "-2"},
        {"<enter>", 3, '3', "3"},
        {"7<enter>", 0.5, '7', "7"},
        {"<bs><enter>", 0.5, 0, ""},
        {"-0.25<enter>", 0.5, '-', "-0.25"},
        {"12<esc>", 0.5, 27, "12"},
        {"<esc>", 0.5, 27, ""},
        {"nan<enter>", 0.5, 'n', "nan"},
    };
    for (const auto& c : cases) {
        entry_screen(c.keys);
        char buffer[kEntryBufferSize];
        const int r = grgetsde(320, 200, c.def, buffer);
        EXPECT_EQ(r, c.result) << c.keys;
        if (r != 27) {
            EXPECT_EQ(std::string(buffer), c.text) << c.keys;
        }
        EXPECT_TRUE(fwk::console_script_empty()) << c.keys;
    }
}

TEST(NumberEntry, TheYellowDefaultMakesWayForTheFirstKey) {
    char buffer[kEntryBufferSize];
    entry_screen("<enter>");
    grgetsde(320, 200, 0.5, buffer);
    EXPECT_GT(yellow_in_entry(), 0);  // accepted as shown, and still shown

    entry_screen("7<enter>");
    grgetsde(320, 200, 0.5, buffer);
    EXPECT_EQ(yellow_in_entry(), 0);
    EXPECT_GT(count_colour(0, 300, 190, 340, 210, 15), 0);  // the white 7
}

// A 30th character is refused with a beep and dropped, an extended key with
// its scan code; the entry waits for Enter, and no key reaches the next read.
TEST(Entries, AFullEntryEndsOnlyWithEnter) {
    for (int routine = 0; routine < 2; ++routine) {
        entry_screen(k29 + "5<left><enter>x");
        char buffer[kEntryBufferSize];
        const int r = routine == 0 ? grgetsde(100, 200, 0.5, buffer) : grgetse1(100, 200, buffer);
        EXPECT_EQ(r, '9') << routine;
        EXPECT_EQ(std::string(buffer), k29) << routine;
        EXPECT_TRUE(fwk_test::beeped()) << routine;
        EXPECT_EQ(getch(), 'x') << routine;
    }
}

TEST(TextEntry, KeysAndResults) {
    struct Case {
        const char* keys;
        int result;
        std::string text;
        int next;  // the key still waiting, or -1
    } cases[] = {
        {"abc<enter>", 'a', "abc\r", -1},
        {"<enter>", 13, "\r", -1},
        {"ab<esc>", 27, "", -1},
        {"ab<left>", 0, "", 75},
        {"ab<bs>c<enter>", 'a', "ac\r", -1},
    };
    for (const auto& c : cases) {
        entry_screen(std::string(c.keys) + "x");
        char buffer[kEntryBufferSize];
        const int r = grgetse1(200, 200, buffer);
        EXPECT_EQ(r, c.result) << c.keys;
        if (r != 27) {
            EXPECT_EQ(std::string(buffer), c.text) << c.keys;
        }
        if (c.next >= 0) {
            EXPECT_EQ(getch(), c.next) << c.keys;
        }
        EXPECT_EQ(getch(), 'x') << c.keys;
    }
}

TEST(TextEntry, ALongTextGoesOnOneLineLower) {
    // Characters every textwidth("A") from column 400; the wrap is at 480.
    entry_screen("WWWWWWWWWWWWWWW<enter>");
    const int w = textwidth("A");
    char buffer[kEntryBufferSize];
    grgetse1(400, 200, buffer);
    const int first_line = count_colour(0, 390, 195, 639, 205, 15);
    const int second_line = count_colour(0, 390, 206, 639, 220, 15);
    EXPECT_GT(first_line, 0);
    EXPECT_GT(second_line, 0);
    // Nothing at or right of the wrap column on either line.
    EXPECT_EQ(count_colour(0, 480 + w / 2, 190, 639, 220, 15), 0);
}

}  // namespace

namespace {

// Any code first (through the routines) or in the middle (through the
// editor), then more characters than an entry takes: the text stays within
// its 30 bytes and nothing past them is written.
TEST(Entries, EveryKeyCodeKeepsTheTextInItsBuffer) {
    for (int code = 0; code < 256; ++code) {
        for (int routine = 0; routine < 2; ++routine) {
            const std::string what = std::to_string(code) + (routine ? " text" : " number");
            entry_screen(std::string(40, '7') + "<enter>");
            ungetch(code);
            char buffer[64];
            std::memset(buffer, 'Z', sizeof buffer);
            const int r =
                routine == 0 ? grgetsde(320, 200, 0.5, buffer) : grgetse1(200, 200, buffer);
            EXPECT_TRUE(r >= -128 && r <= 127) << what;
            EXPECT_LE(std::strlen(buffer), 29u) << what;
            for (size_t i = kEntryBufferSize; i < sizeof buffer; ++i)
                ASSERT_EQ(buffer[i], 'Z') << what << " byte " << i;

            line_editor ed(routine ? kText : kNumber, {100, 50, 8, 10, 480});
            line_editor::change c;
            for (int key : {int{'1'}, int{'2'}, code}) ed.key(key, c);
            for (int i = 0; i < 40; ++i) ed.key('7', c);
            ed.key(kEnter, c);
            // 29 characters, and the carriage return that ends a text.
            const int kept_return = ed.length() > 0 && ed.text()[ed.length() - 1] == '\r';
            EXPECT_LE(ed.length() - kept_return, 29) << what;
            EXPECT_NE(ed.current(), State::editing) << what;
        }
    }
}

}  // namespace
