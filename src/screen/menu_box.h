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
int menu_getkey(const menu_line* lines, std::size_t count, int background = 1);
template <std::size_t N>
int menu_getkey(const menu_line (&lines)[N], int background = 1) {
    return menu_getkey(lines, N, background);
}

// A menu: page 0 made active and visible, the blue rectangle with its lines,
// the prompt "Press" / press_2 / press_3 in the left panel, the definition
// panel if something covered it, one key (qv_getkey) into choice, and the
// right panel cleared of the last key's error.
void read_menu_key(const menu_line* lines, std::size_t count, const char* press_2,
                   const char* press_3);
template <std::size_t N>
void read_menu_key(const menu_line (&lines)[N], const char* press_2, const char* press_3) {
    read_menu_key(lines, N, press_2, press_3);
}
