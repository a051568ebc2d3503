#include "shell/menus.h"

#include <cstddef>

#include "platform/graphics.h"
#include "screen/definition.h"
#include "screen/menu_box.h"
#include "screen/panels.h"
#include "shell/globals.h"

namespace {

constexpr menu_line kMainLines[] = {
    {1, "           Main Menu             "},
    {2, "---------------------------------"},
    {4, "D - Define Functions x and h "},
    {6, "H - Define Horizontal Axis "},
    {8, "E - Execute Convolution"},
    {10, "C - Clear This Window From Screen"},
    {12, "G - Show General Information"},
    {14, "Q - Quit Faltwerk"},
};

constexpr menu_line kExitLines[] = {
    {1, "           Exit Menu             "},
    {2, "---------------------------------"},
    {4, "Q   -  Quit Faltwerk"},
    {6, "Esc -  Return to main menu"},
};

template <std::size_t N>
void draw_menu(const menu_line (&lines)[N]) {
    apage = vpage = 0;
    setactivepage(0);
    setvisualpage(0);
    draw_menu_lines(1, lines);
}

// Shows a menu and reads its key into choice; a new key clears any error
// panel of the key before.
template <std::size_t N>
void read_menu_key(const menu_line (&lines)[N], const char* press_2, const char* press_3) {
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
