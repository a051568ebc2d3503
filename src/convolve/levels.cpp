#include "convolve/levels.h"

#include <initializer_list>

#include "base/layout.h"
#include "base/menu_state.h"
#include "base/records.h"
#include "convolve/explore.h"
#include "convolve/pacing.h"
#include "convolve/predict.h"
#include "convolve/run_panels.h"
#include "convolve/step.h"
#include "platform/graphics/console.h"
#include "platform/graphics/graphics.h"
#include "screen/definition.h"
#include "screen/drawing.h"
#include "screen/menu_box.h"
#include "screen/panels.h"
#include "screen/prompts.h"

namespace {

constexpr menu_line kWarningLines[] = {
    {1, "             WARNING               "},
    {2, "__________________________________"},
    {4, "We do not recommend the use of the"},
    {5, "ROOKIE display mode with these"},
    {6, "functions (too many verticies)."},
    {8, "Press K if you still wish to use"},
    {9, "the ROOKIE mode"},
    {11, "Press N,I or A to change to the"},
    {12, "NOVICE, INTERMEDIATE or ADVANCED"},
    {13, "modes"},
};

constexpr menu_line kMenuLines[] = {
    {1, "   Convolution Algorithm Menu"},
    {2, "---------------------------------"},
    {3, "K   Display Mode:  Rookie"},
    {4, "N   Display Mode:  Novice"},
    {5, "I   Display Mode:  Intermediate"},
    {6, "A   Display Mode:  Advanced"},
    {8, "P   Pause Convolution"},
    {9, "R   Resume Convolution"},
    {10, "S   Single Step Convolution"},
    {11, "C   Clear This Menu From Screen"},
    {12, "Esc Abort Convolution Operation"},
    {14, "Note:  All keys are active even"},
    {15, "when this menu is not displayed"},
};

bool rookie_too_busy() {
    return display_level == QV_ROOKIE && (st.vertices >= 10 || sl.vertices >= 10);
}

void drop_waiting_keys() {
    while (kbhit()) getch();
}

void click() {
    sound(2000);
    delay(1);
    nosound();
}

void set_level(qv_enum3 level) {
    display_level = level;
    user_set_level = true;
    update_message();
}

void set_pause(bool pause) {
    display_pause = pause;
    single_step = false;
    update_message();
}

void start_single_step() {
    drop_waiting_keys();
    click();
    display_pause = false;
    single_step = true;
}

void confirm_abort(run_state& r) {
    message1(1, "Press", "Space Bar", "or Escape Key");
    asterisk();
    message3(4, "Press Escape Key Again", "To Abort Convolution", "Space Bar to Continue");
    r.choice = qv_getkey();
    if (r.choice == kEscape) {
        r.quit = 1;
        r.abort_operation = 1;
    } else {
        update_message();
    }
}

bool closes_menu(int c) {
    switch (c) {
        case 'C':
        case 'c':
        case 'M':
        case 'm':
        case ' ':
        case 'K':
        case 'k':
        case 'N':
        case 'n':
        case 'I':
        case 'i':
        case 'A':
        case 'a':
        case 'P':
        case 'p':
        case 'R':
        case 'r':
        case 'S':
        case 's':
        case kEscape:
            return true;
        default:
            return false;
    }
}

// The keys that the slide and its menu share: the levels, pause, resume and
// single step; false for any other key. save goes to the Rookie warning: the
// menu (0) has saved the screen itself, and the key that settled the warning
// decides whether the menu closes.
bool shared_key(run_state& r, int save) {
    switch (r.choice) {
        case 'K':
        case 'k': {
            display_level = QV_ROOKIE;
            const char settled = check_display_level(save);
            if (save == 0) r.choice = settled;
            user_set_level = true;
            update_message();
            return true;
        }
        case 'N':
        case 'n':
            set_level(QV_NOVICE);
            return true;
        case 'I':
        case 'i':
            set_level(QV_INTER);
            return true;
        case 'A':
        case 'a':
            set_level(QV_ADVANCED);
            return true;
        case 'P':
        case 'p':
            set_pause(true);
            return true;
        case 'R':
        case 'r':
            set_pause(false);
            return true;
        case 'S':
        case 's':
            start_single_step();
            return true;
        default:
            return false;
    }
}

// The menu is drawn on the page shown, over the step there, and the screen
// under it comes back after every key.
void run_menu(run_state& r) {
    apage = 1 - apage;
    setactivepage(apage);
    save_screen();
    r.choice = 'z';
    while (!closes_menu(r.choice)) {
        draw_menu_lines(1, kMenuLines);
        message1(1, "Press", "K, N, I, A, P, R, S", "or Escape Key");
        asterisk();
        r.choice = menu_getkey(kMenuLines);
        message3(1, "", "", "");
        if (!shared_key(r, 0)) {
            switch (r.choice) {
                case kEscape:
                    r.quit = 1;
                    r.abort_operation = 1;
                    break;
                case 'C':
                case 'c':
                case 'M':
                case 'm':
                case ' ':
                    break;
                default:
                    invalid_key();
                    break;
            }
        }
        restore_screen();
        update_message();
    }
    apage = 1 - apage;
    setactivepage(apage);
}

}  // namespace

int check_display_level(int save) {
    int c = 'k';
    if (!rookie_too_busy()) return c;
    // The warning goes on the page shown.
    int switched_pages = 0;
    if (apage != vpage) {
        apage = 1 - apage;
        switched_pages = 1;
    }
    setactivepage(apage);
    if (save == 1) save_screen();
    draw_menu_lines(1, kWarningLines);
    message1(1, "Press", "K, N, I, A", "or Escape Key");
    asterisk();
    c = 'z';
    message3(1, "", "", "");
    for (;;) {
        c = menu_getkey(kWarningLines);
        if (c == kEscape || c == 'K' || c == 'k') {
            set_level(QV_ROOKIE);
            c = 'k';
            break;
        }
        if (c == 'N' || c == 'n') {
            set_level(QV_NOVICE);
            break;
        }
        if (c == 'I' || c == 'i') {
            set_level(QV_INTER);
            break;
        }
        if (c == 'A' || c == 'a') {
            set_level(QV_ADVANCED);
            break;
        }
        invalid_key();
    }
    message3(1, "", "", "");
    if (save == 1) restore_screen();
    if (switched_pages == 1) {
        apage = 1 - apage;
        setactivepage(apage);
    }
    return c;
}

void slide_controls(run_state& r) {
    if (single_step) {
        display_pause = true;
        single_step = false;
        update_message();
    }
    if (!kbhit()) return;
    r.choice = read_run_key();
    if (shared_key(r, 1)) return;
    switch (r.choice) {
        case ' ':
            drop_waiting_keys();
            set_pause(false);
            break;
        case 'M':
        case 'm':
            run_menu(r);
            break;
        case kEscape:
            confirm_abort(r);
            break;
        case '?':
        case 'Y':
        case 'y':
            ask_prediction(r);  // only while paused
            break;
        default:
            // The move keys go back and forth in time, + and - set the pace;
            // every other key means nothing here.
            if (is_move_key(r.choice))
                move_in_slide(r, r.choice);
            else
                pace_key(r, r.choice);
            break;
    }
}

void level_change_redraw(run_state& r) {
    if (display_level == QV_ROOKIE || display_level == QV_NOVICE) {
        show_definition(DEF_RUN_WITH_VALUE);  // draws on both pages
    } else {
        for (int page : {apage, 1 - apage}) {
            setactivepage(page);
            draw_box(x_axis_2, SQUARE_2, box_numbers::axes_only);
            blank_result_tab();
            setcolor(0);
            setfillstyle(SOLID_FILL, 1);
            fillpoly(5, SQUARE_4L);
        }
        setactivepage(apage);
        show_definition(DEF_RUN);
    }
    setactivepage(apage);
    put_back_cursor_background(r);
    update_message();
    r.old_display_level = display_level;
}
