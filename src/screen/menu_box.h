// The menu rectangle in the middle of the screen and the lines of text the
// menus, notices and error panels write into it.
#pragma once

#include <cstddef>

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
