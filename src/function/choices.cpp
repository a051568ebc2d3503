#include "function/choices.h"

#include <iterator>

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

bool choose_function_to_define(const char* title) {
    for (;;) {
        use_page_zero();
        const menu_line lines[] = {
            {1, title},
            {2, "---------------------------------"},
            {4, tf("X - Define x(t)", "X - Define x(f)")},
            {6, tf("H - Define h(t)", "H - Define h(f)")},
            {8, "C - Clear this window from screen"},
            {10, "Esc Abort definition"},
        };
        draw_menu_lines(1, lines);
        message1(1, "Press", "X, H, C", "or Escape Key");
        message3(1, "", "", "");
        int c = 0;
        {
            menu_pointer pointer(lines, std::size(lines), 1);
            fwk::WaitScope scope(pointer.wait(), &pointer);
            c = getch();
        }
        if (c == 0) c = 0x100 | getch();  // an extended key is never valid here
        switch (c) {
            case 'X':
            case 'x':
                on_top = QV_X;
                return true;
            case 'H':
            case 'h':
                on_top = QV_H;
                return true;
            case 'C':
            case 'c':
                clear_menu_and_wait();
                break;
            case kEscape:
                return false;
            default:
                invalid_key();
                break;
        }
    }
}
