/*
 * Reads one key from the main or the exit menu box and stores the state that key leads to in
 * display_menu, which the program's loop reads next. Each table pairs the rows it shows with keys
 * and their target states. A read that yields kNoMenuAction leaves the state as it was.
 */
#include "shell/menus.h"

#include "base/menu_state.h"
#include "screen/menu_box.h"
#include "screen/prompts.h"

namespace {

// The main menu's keys lead to these states; Escape stays.
constexpr menu_item kMainRows[] = {
    menu_text(1, "           Main Menu             "),
    menu_text(2, "---------------------------------"),
    menu_key(4, 'D', QV_DEFINE, "D - Define Functions x and h "),
    menu_key(6, 'H', QV_HORZ, "H - Define Horizontal Axis "),
    menu_key(8, 'E', QV_EXECUTE, "E - Execute Convolution"),
    menu_key(10, 'C', QV_CLEAR_MENU, "C - Clear This Window From Screen"),
    menu_key(12, 'G', QV_COPYRIGHT, "G - Show General Information"),
    menu_key(14, 'Q', QV_EXIT, "Q - Quit Faltwerk"),
    menu_unlisted_key(kEscape, QV_MAIN),
};

// Unlike the main menu, Escape here is a listed key and leads back to the main menu, while Q leads
// to QV_DOS, which ends the program's loop.
constexpr menu_item kExitRows[] = {
    menu_text(1, "           Exit Menu             "),
    menu_text(2, "---------------------------------"),
    menu_key(4, 'Q', QV_DOS, "Q   -  Quit Faltwerk"),
    menu_key(6, kEscape, QV_MAIN, "Esc -  Return to main menu"),
};

}  // namespace

const menu_table kMainMenu(kMainRows, "D, H, E, C, G or Q", "");
const menu_table kExitMenu(kExitRows, "Q", "or Escape Key");

void main_menu() {
    const int next = read_menu(kMainMenu);
    if (next == kNoMenuAction) return;
    // Going to execute keeps the state the menu was read from in previous_display_menu before
    // display_menu is overwritten.
    if (next == QV_EXECUTE) previous_display_menu = display_menu;
    display_menu = static_cast<qv_enum1>(next);
}

void exit_menu() {
    const int next = read_menu(kExitMenu);
    if (next != kNoMenuAction) display_menu = static_cast<qv_enum1>(next);
}
