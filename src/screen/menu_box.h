// The menu rectangle in the middle of the screen and the lines of text the
// menus, notices and error panels write into it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/graphics/console.h"

struct menu_line {
    int row;  // in text heights below the top of the rectangle
    const char* text;
};

// A menu as one table. Each row is a line of the menu: its row in the
// rectangle and its text on the time axis and on the frequency axis. A row
// whose line names a key ("D - ...", "Esc ...") also holds that key (a
// letter in upper case; kEscape) and what pressing it does, as a number of
// the menu's own (its next state, or an action of its own); also is a
// second key that does the same. A row with no text is a key the menu
// takes without a line for it. The rows draw the menu, tell the pointer
// which line presses which key, and turn the key read into its action.
struct menu_item {
    int row = 0;
    const char* text = nullptr;
    const char* text_f = nullptr;  // nullptr: the time axis's text
    int key = 0;                   // 0: a line that names no key
    int action = 0;
    int also = 0;
};

// A line that names no key: a title, a rule, an explanation.
constexpr menu_item menu_text(int row, const char* text, const char* text_f = nullptr) {
    return {row, text, text_f, 0, 0, 0};
}
// A line that names the key named: pressing it (or clicking the line) does
// action.
constexpr menu_item menu_key(int row, int named, int action, const char* text,
                             const char* text_f = nullptr, int also = 0) {
    return {row, text, text_f, named, action, also};
}
// A key the menu takes that no line names.
constexpr menu_item menu_unlisted_key(int named, int action) {
    return {0, nullptr, nullptr, named, action, 0};
}

// A menu's rows and its prompt: "Press" / press_2 / press_3 in the left panel.
struct menu_table {
    const menu_item* items = nullptr;
    std::size_t count = 0;
    const char* press_2 = "";
    const char* press_3 = "";

    constexpr menu_table(const menu_item* rows, std::size_t n, const char* p2, const char* p3)
        : items(rows), count(n), press_2(p2), press_3(p3) {}
    template <std::size_t N>
    constexpr menu_table(const menu_item (&rows)[N], const char* p2, const char* p3)
        : menu_table(rows, N, p2, p3) {}
    const menu_item* begin() const { return items; }
    const menu_item* end() const { return items + count; }
};

// What menu_action answers for a key that no row holds.
constexpr int kNoMenuAction = -1;
// The action of the row that holds the key pressed (letters in either
// case), or kNoMenuAction.
int menu_action(const menu_table& menu, int pressed);
// A row's text on the present axis; nullptr for an unlisted key.
const char* menu_item_text(const menu_item& item);

// The menus draw on page 0 and show it.
void use_page_zero();
// Where line row of the rectangle is written: the menus' text column, and
// the line's row in the current text style.
int menu_column();
int menu_row_y(int row);
// Small font at size T_SIZE + 1, left-justified, centred on each line.
void menu_text_style();
// Line row of the rectangle, at the menu's text column, in the current style.
void menu_row(int row, const char* text);
// Fills the rectangle in background with a white outline and writes lines.
void draw_menu_lines(int background, const menu_line* lines, std::size_t count);
template <std::size_t N>
void draw_menu_lines(int background, const menu_line (&lines)[N]) {
    draw_menu_lines(background, lines, N);
}
// The same for a menu's rows, in the wording of the present axis.
void draw_menu_lines(int background, const menu_table& menu);

// The key a menu line names, as the line begins: "D - ...", "1 - ...",
// "K   ...", "Esc ...", or "Press K ..."; 0 for a line that names none (a
// title, a rule, an explanation). start and length: where the key's name
// stands in the text.
int menu_line_key(const char* text, std::size_t* start = nullptr, std::size_t* length = nullptr);

// A menu's lines as the pointer sees them: a click or a tap on a line that
// names a key presses that key, a click anywhere else does nothing, and
// while the pointer rests on such a line its key's name is shown in
// reverse. Made after the lines are drawn, in the menu text style, with the
// menu's background colour; it also tells a page the menu's keys.
class menu_pointer : public fwk::PointerTarget {
   public:
    menu_pointer(const menu_table& menu, int background);
    // Lines that are not a menu's table (a notice, a warning): each presses
    // the key its text names.
    menu_pointer(const menu_line* lines, std::size_t count, int background);

    const fwk::Wait& wait() const { return wait_; }
    void pointer(const fwk::PointerEvent& e) override;
    void hover(int x, int y) override;
    void leave() override;

   private:
    struct line_area {
        int key = 0;
        int top = 0, bottom = 0;            // the line's rows
        int mark_left = 0, mark_right = 0;  // the key's name
    };
    const line_area* line_at(int x, int y) const;
    void mark(const line_area* area);

    std::vector<line_area> areas_;
    fwk::Wait wait_;
    int left_ = 0, right_ = 0;  // the menu rectangle's columns
    int background_ = 1;
    const line_area* marked_ = nullptr;
    int marked_page_ = 0;
    std::vector<uint8_t> under_mark_;
};

// qv_getkey for a menu whose lines are on the screen (drawn in the menu
// text style, which is still set): the pointer presses its keys too.
int menu_getkey(const menu_table& menu, int background = 1);
int menu_getkey(const menu_line* lines, std::size_t count, int background = 1);
template <std::size_t N>
int menu_getkey(const menu_line (&lines)[N], int background = 1) {
    return menu_getkey(lines, N, background);
}

// A menu: page 0 made active and visible, the blue rectangle with its lines,
// the menu's prompt in the left panel, the definition panel if something
// covered it, one key (qv_getkey) into choice, and the right panel cleared
// of the last key's error. Returns the action of the key's row; for a key
// the menu does not take, the invalid-key panel and kNoMenuAction.
int read_menu(const menu_table& menu);
