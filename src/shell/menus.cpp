#include "shell/menus.h"

#include <cstddef>

#include "platform/graphics.h"
#include "screen/definition.h"
#include "screen/panels.h"
#include "shell/globals.h"

namespace {

struct MenuLine {
    int k;  // row, in text heights
    const char* text;
};

constexpr MenuLine kMainLines[] = {
    {1, "           Main Menu             "},
    {2, "---------------------------------"},
    {4, "D - Define Functions x and h "},
    {6, "H - Define Horizontal Axis "},
    {8, "E - Execute Convolution"},
    {10, "C - Clear This Window From Screen"},
    {12, "G - Show General Information"},
    {14, "Q - Quit Faltwerk"},
};

constexpr MenuLine kExitLines[] = {
    {1, "           Exit Menu             "},
    {2, "---------------------------------"},
    {4, "Q   -  Quit Faltwerk"},
    {6, "Esc -  Return to main menu"},
};

template <std::size_t N>
void draw_menu(const MenuLine (&lines)[N]) {
    apage = vpage = 0;
    setactivepage(0);
    setvisualpage(0);
    setfillstyle(SOLID_FILL, 1);
    setcolor(15);
    fillpoly(4, MENU_BOX);
    settextjustify(LEFT_TEXT, CENTER_TEXT);
    settextstyle(SMALL_FONT, HORIZ_DIR, 5);
    const int left_side = max_x / 2 - 130;
    const int h = textheight("A");
    for (const MenuLine& line : lines) outtextxy(left_side, max_y / 4 + 19 + line.k * h, line.text);
}

// Shows a menu and reads its key into choice; a new key clears any error
// panel of the key before.
template <std::size_t N>
void read_menu_key(const MenuLine (&lines)[N], const char* press_2, const char* press_3) {
    draw_menu(lines);
    message1(1, "Press", press_2, press_3);
    show_definition(0);
    choice = qv_getkey();
    message3(1, "", "", "");
}

void invalid_key() {
    beep(3000);
    message3(4, "That is not a valid key", "Please try again", "");
}

}  // namespace

void main_menu() {
    read_menu_key(kMainLines, "D, H, E, C, G or Q", "");
    switch (choice) {
        case 'C': case 'c': display_menu = QV_CLEAR_MENU; break;
        case 'D': case 'd': display_menu = QV_DEFINE; break;
        case 'E': case 'e':
            previous_display_menu = display_menu;
            display_menu = QV_EXECUTE;
            break;
        case 'G': case 'g': display_menu = QV_COPYRIGHT; break;
        case 'H': case 'h': display_menu = QV_HORZ; break;
        case 'Q': case 'q': display_menu = QV_EXIT; break;
        case 27: break;
        default: invalid_key(); break;
    }
}

void exit_menu() {
    read_menu_key(kExitLines, "Q", "or Escape Key");
    switch (choice) {
        case 'Q': case 'q': display_menu = QV_DOS; break;
        case 27: display_menu = QV_MAIN; break;
        default: invalid_key(); break;
    }
}
