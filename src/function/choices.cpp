/*
 * The X / H choice that precedes a definition, and the pause that shows the windows without the
 * menu. choose_function_menu puts the caller's title into the first row of one shared table, so
 * each call replaces the previous title. choose_function_to_define redraws page zero, the menu and
 * its prompts on every round and reads one key while the pointer can pick a row. C and invalid
 * keys go round again; only X, H or Escape end the loop, and only X or H set on_top.
 */
#include "function/choices.h"

#include "base/menu_state.h"
#include "function/plots.h"
#include "platform/graphics/console.h"
#include "screen/menu_box.h"
#include "screen/panels.h"
#include "screen/prompts.h"

void clear_menu_and_wait() {
    draw_edit_windows_no3();
    press_space_to_continue();
}

namespace {

enum choose_action { kChooseX, kChooseH, kClearChoice, kAbortChoice };

menu_item choose_rows[] = {
    menu_text(1, ""),  // the title, the caller's
    menu_text(2, "---------------------------------"),
    menu_key(4, 'X', kChooseX, "X - Define x(t)", "X - Define x(f)"),
    menu_key(6, 'H', kChooseH, "H - Define h(t)", "H - Define h(f)"),
    menu_key(8, 'C', kClearChoice, "C - Clear this window from screen"),
    menu_key(10, kEscape, kAbortChoice, "Esc Abort definition"),
};

}  // namespace

menu_table choose_function_menu(const char* title) {
    choose_rows[0].text = title;
    return menu_table(choose_rows, "X, H, C", "or Escape Key");
}

bool choose_function_to_define(const char* title) {
    const menu_table menu = choose_function_menu(title);
    for (;;) {
        use_page_zero();
        draw_menu_lines(1, menu);
        message1(1, "Press", menu.press_2, menu.press_3);
        message3(1, "", "", "");
        int c = 0;
        {
            // The pointer scope closes before the key is acted on, so pointer handling covers only
            // the wait for the key.
            menu_pointer pointer(menu, 1);
            fwk::WaitScope scope(pointer.wait(), &pointer);
            c = getch();
        }
        if (c == 0) c = 0x100 | getch();  // an extended key is never valid here
        switch (menu_action(menu, c)) {
            case kChooseX:
                on_top = QV_X;
                return true;
            case kChooseH:
                on_top = QV_H;
                return true;
            case kClearChoice:
                clear_menu_and_wait();
                break;
            case kAbortChoice:
                return false;
            default:
                invalid_key();
                break;
        }
    }
}
