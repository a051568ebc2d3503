/*
 * Reacts to the keys of a running slide and keeps display_level, display_pause and single_step,
 * which the slide reads between steps. slide_controls runs once per pass: it turns a finished
 * single step into a pause, then reads at most one waiting key. Level, pause, resume and step keys
 * go through shared_key; the rest go to the run's menu, the abort confirmation, a guess, the move
 * keys or the pace. The menu and the Rookie warning are drawn on the page being shown, with the
 * screen under them saved and put back. level_change_redraw readies the windows once the level
 * differs from r.old_display_level.
 */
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

// Menu rows store their action as an int; run_key values are the actions both tables use, so
// run_key_of can cast them back.
constexpr int act(run_key k) {
    return static_cast<int>(k);
}

constexpr menu_item kWarningRows[] = {
    menu_text(1, "             WARNING               "),
    menu_text(2, "__________________________________"),
    menu_text(4, "We do not recommend the use of the"),
    menu_text(5, "ROOKIE display mode with these"),
    menu_text(6, "functions (too many verticies)."),
    menu_key(8, 'K', act(run_key::rookie), "Press K if you still wish to use"),
    menu_text(9, "the ROOKIE mode"),
    menu_text(11, "Press N,I or A to change to the"),
    menu_text(12, "NOVICE, INTERMEDIATE or ADVANCED"),
    menu_text(13, "modes"),
    menu_unlisted_key('N', act(run_key::novice)),
    menu_unlisted_key('I', act(run_key::intermediate)),
    menu_unlisted_key('A', act(run_key::advanced)),
    menu_unlisted_key(kEscape, act(run_key::rookie)),
};

// M, the space bar, ? and Y have no line here but are still in the table, so run_key_of knows them
// in the slide as well.
constexpr menu_item kRunRows[] = {
    menu_text(1, "   Convolution Algorithm Menu"),
    menu_text(2, "---------------------------------"),
    menu_key(3, 'K', act(run_key::rookie), "K   Display Mode:  Rookie"),
    menu_key(4, 'N', act(run_key::novice), "N   Display Mode:  Novice"),
    menu_key(5, 'I', act(run_key::intermediate), "I   Display Mode:  Intermediate"),
    menu_key(6, 'A', act(run_key::advanced), "A   Display Mode:  Advanced"),
    menu_key(8, 'P', act(run_key::pause), "P   Pause Convolution"),
    menu_key(9, 'R', act(run_key::resume), "R   Resume Convolution"),
    menu_key(10, 'S', act(run_key::one_step), "S   Single Step Convolution"),
    menu_key(11, 'C', act(run_key::clear), "C   Clear This Menu From Screen"),
    menu_key(12, kEscape, act(run_key::abort), "Esc Abort Convolution Operation"),
    menu_text(14, "Note:  All keys are active even"),
    menu_text(15, "when this menu is not displayed"),
    menu_unlisted_key('M', act(run_key::menu)),
    menu_unlisted_key(' ', act(run_key::go_on)),
    menu_unlisted_key('?', act(run_key::predict)),
    menu_unlisted_key('Y', act(run_key::predict)),
};

// Ten vertices in either x or h is enough; the check reads the current display_level, so callers
// set Rookie before asking.
bool rookie_too_busy() {
    return display_level == QV_ROOKIE && (st.vertices >= 10 || sl.vertices >= 10);
}

// Empties the keyboard buffer, so keys typed ahead do not act later.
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

// Keys queued before the step are dropped so only a new press decides what follows; slide_controls
// turns single_step back into a pause after one step.
void start_single_step() {
    drop_waiting_keys();
    click();
    display_pause = false;
    single_step = true;
}

// The slide's first Escape lands here; a second Escape ends the run, any other key only redraws
// the status panels and the run goes on.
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

// The keys that close the run's menu: all its keys but a guess.
bool closes_menu(run_key k) {
    // A guess keeps the menu open and is rejected there with invalid_key; every other known key,
    // clear and abort included, ends the menu.
    return k != run_key::none && k != run_key::predict;
}

// The keys that the slide and its menu share: the levels, pause, resume and
// single step; false for any other key. save goes to the Rookie warning: the
// menu (0) has saved the screen itself, and the key that settled the warning
// decides whether the menu closes.
bool shared_key(run_state& r, int save) {
    switch (run_key_of(r.choice)) {
        case run_key::rookie: {
            // Set before the check, since rookie_too_busy reads display_level; if the warning
            // picks another level, set_level inside it replaces this one.
            display_level = QV_ROOKIE;
            const char settled = check_display_level(save);
            // From the menu the settled key replaces the K, so the menu's closing test sees it;
            // the warning only ever settles on a level key, and those close the menu.
            if (save == 0) r.choice = settled;
            user_set_level = true;
            update_message();
            return true;
        }
        case run_key::novice:
            set_level(QV_NOVICE);
            return true;
        case run_key::intermediate:
            set_level(QV_INTER);
            return true;
        case run_key::advanced:
            set_level(QV_ADVANCED);
            return true;
        case run_key::pause:
            set_pause(true);
            return true;
        case run_key::resume:
            set_pause(false);
            return true;
        case run_key::one_step:
            start_single_step();
            return true;
        default:
            return false;
    }
}

// The menu is drawn on the page shown, over the step there, and the screen
// under it comes back after every key.
void run_menu(run_state& r) {
    // Drawing switches to the other page, the one on screen, so the menu appears over the visible
    // step.
    apage = 1 - apage;
    setactivepage(apage);
    save_screen();
    for (;;) {
        draw_menu_lines(1, kRunMenu);
        message1(1, "Press", kRunMenu.press_2, kRunMenu.press_3);
        asterisk();
        r.choice = menu_getkey(kRunMenu);
        message3(1, "", "", "");
        // Keys shared with the slide act at once; Escape here aborts without the confirmation the
        // slide asks for.
        if (!shared_key(r, 0)) {
            const run_key k = run_key_of(r.choice);
            if (k == run_key::abort) {
                r.quit = 1;
                r.abort_operation = 1;
            } else if (!closes_menu(k)) {
                invalid_key();
            }
        }
        restore_screen();
        update_message();
        // A key that keeps the menu open has the menu redrawn over the restored screen on the next
        // pass.
        if (closes_menu(run_key_of(r.choice))) break;
    }
    // Drawing goes back to the page the slide was drawing on.
    apage = 1 - apage;
    setactivepage(apage);
}

}  // namespace

const menu_table kRunMenu(kRunRows, "K, N, I, A, P, R, S", "or Escape Key");
const menu_table kRookieWarning(kWarningRows, "K, N, I, A", "or Escape Key");

// A key the table does not know gives kNoMenuAction, mapped to none so callers can switch on
// run_key alone.
run_key run_key_of(int pressed) {
    const int action = menu_action(kRunMenu, pressed);
    return action == kNoMenuAction ? run_key::none : static_cast<run_key>(action);
}

int check_display_level(int save) {
    int c = 'k';
    // Without the warning the answer is as if K were pressed.
    if (!rookie_too_busy()) return c;
    // The warning goes on the page shown.
    int switched_pages = 0;
    // If drawing goes to the hidden page it is moved to the shown one and moved back at the end;
    // called from the run's menu the two are already the same.
    if (apage != vpage) {
        apage = 1 - apage;
        switched_pages = 1;
    }
    setactivepage(apage);
    if (save == 1) save_screen();
    draw_menu_lines(1, kRookieWarning);
    message1(1, "Press", kRookieWarning.press_2, kRookieWarning.press_3);
    asterisk();
    c = 'z';
    message3(1, "", "", "");
    // Loops until a level key; any other key sounds invalid_key and waits again.
    for (;;) {
        c = menu_getkey(kRookieWarning);
        const int chosen = menu_action(kRookieWarning, c);
        if (chosen == act(run_key::rookie)) {
            set_level(QV_ROOKIE);
            c = 'k';
            break;
        }
        if (chosen == act(run_key::novice)) {
            set_level(QV_NOVICE);
            break;
        }
        if (chosen == act(run_key::intermediate)) {
            set_level(QV_INTER);
            break;
        }
        if (chosen == act(run_key::advanced)) {
            set_level(QV_ADVANCED);
            break;
        }
        invalid_key();
    }
    message3(1, "", "", "");
    // Only with save 1 is the screen put back here; with save 0 the menu restores it after the
    // key.
    if (save == 1) restore_screen();
    if (switched_pages == 1) {
        apage = 1 - apage;
        setactivepage(apage);
    }
    return c;
}

void slide_controls(run_state& r) {
    // The step just drawn was a single step, so the run now waits paused.
    if (single_step) {
        display_pause = true;
        single_step = false;
        update_message();
    }
    // With no key waiting the pass ends at once and the slide goes on.
    if (!kbhit()) return;
    r.choice = read_run_key();
    // save 1 because no menu has saved the screen for the Rookie warning.
    if (shared_key(r, 1)) return;
    switch (run_key_of(r.choice)) {
        case run_key::go_on:
            // Keys typed while paused are dropped so they do not act on the next steps.
            drop_waiting_keys();
            set_pause(false);
            break;
        case run_key::menu:
            run_menu(r);
            break;
        case run_key::abort:
            confirm_abort(r);
            break;
        case run_key::predict:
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
    // Rookie and Novice show the definition with the value; the other levels clear window 2 to
    // bare axes and fill SQUARE_4L on both pages, so a page flip shows nothing of the earlier
    // level.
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
    // The next change is detected against this level.
    r.old_display_level = display_level;
}
