#include "shell/menus.h"

#include "base/menu_state.h"
#include "screen/menu_box.h"
#include "screen/prompts.h"

namespace {

constexpr menu_line kMainLines[] = {
    {1, "           Main Menu             "}, {2, "---------------------------------"},
    {4, "D - Define Functions x and h "},     {6, "H - Define Horizontal Axis "},
    {8, "E - Execute Convolution"},           {10, "C - Clear This Window From Screen"},
    {12, "G - Show General Information"},     {14, "Q - Quit Faltwerk"},
};

constexpr menu_line kExitLines[] = {
    {1, "           Exit Menu             "},
    {2, "---------------------------------"},
    {4, "Q   -  Quit Faltwerk"},
    {6, "Esc -  Return to main menu"},
};

}  // namespace

void main_menu() {
    read_menu_key(kMainLines, "D, H, E, C, G or Q", "");
    switch (choice) {
        case 'C':
        case 'c':
            display_menu = QV_CLEAR_MENU;
            break;
        case 'D':
        case 'd':
            display_menu = QV_DEFINE;
            break;
        case 'E':
        case 'e':
            previous_display_menu = display_menu;
            display_menu = QV_EXECUTE;
            break;
        case 'G':
        case 'g':
            display_menu = QV_COPYRIGHT;
            break;
        case 'H':
        case 'h':
            display_menu = QV_HORZ;
            break;
        case 'Q':
        case 'q':
            display_menu = QV_EXIT;
            break;
        case kEscape:
            break;
        default:
            invalid_key();
            break;
    }
}

void exit_menu() {
    read_menu_key(kExitLines, "Q", "or Escape Key");
    switch (choice) {
        case 'Q':
        case 'q':
            display_menu = QV_DOS;
            break;
        case kEscape:
            display_menu = QV_MAIN;
            break;
        default:
            invalid_key();
            break;
    }
}
