/*
 * Runs the define screens as a small state machine on display_menu. define_functions dispatches on
 * the current state, and each sub-screen returns and is sent back to QV_DEFINE until the define
 * menu picks the main menu or the run. The Move or Swap screen copies the real-unit lists between
 * st (x) and sl (h), with every count clamped by bounded before a memcpy. The axis screen only
 * sets the wording globals and redraws.
 */
#include "function/define.h"

#include <algorithm>
#include <cstring>

#include "base/scratch.h"
#include "files/dialogs.h"
#include "function/arbitrary.h"
#include "function/choices.h"
#include "function/plots.h"
#include "platform/graphics/console.h"
#include "platform/graphics/graphics.h"
#include "screen/menu_box.h"
#include "screen/panels.h"
#include "screen/prompts.h"
#include "shapes/standard.h"

namespace {

// What the define menu's C does: the windows alone until a key.
constexpr int kClearDefineMenu = 100;

constexpr menu_item kDefineRows[] = {
    menu_text(1, "       Define Functions Menu              "),
    menu_text(2, "---------------------------------"),
    menu_key(4, 'S', QV_PREDEFINED, "S - Use a Standard Function"),
    menu_key(6, 'A', QV_ARBITRARY, "A - Draw an Arbitrary Function"),
    menu_key(8, 'F', QV_TF_FILES, "F - File Operations"),
    menu_key(10, 'M', QV_M_WINDOWS, "M - Move or Swap Functions"),
    menu_key(12, 'C', kClearDefineMenu, "C - Clear this window from screen"),
    menu_key(14, kEscape, QV_MAIN, "Esc Return to Main Menu"),
};

enum move_action { kCopyHToX, kCopyXToH, kSwap, kClearMoveMenu, kEndMove };

constexpr menu_item kMoveRows[] = {
    menu_text(1, "       Move or Swap Menu        "),
    menu_text(2, "---------------------------------"),
    menu_key(4, 'H', kCopyHToX, "H - Copy h(t) to x(t) ", "H - Copy h(f) to x(f) "),
    menu_key(6, 'X', kCopyXToH, "X - Copy x(t) to h(t)", "X - Copy x(f) to h(f)"),
    menu_key(8, 'S', kSwap, "S - Swap x(t) and h(t)", "S - Swap x(f) and h(f)"),
    menu_key(10, 'C', kClearMoveMenu, "C - Clear this menu from screen"),
    menu_key(12, kEscape, kEndMove, "Esc Return to Define Functions Menu"),
};

enum axis_action { kTime, kFrequency, kEndAxis };

constexpr menu_item kAxisRows[] = {
    menu_text(1, "     Define Horizontal Axis     "),
    menu_text(2, "---------------------------------"),
    menu_text(3, "The Horizontal Axis is Currently"),
    menu_text(4, "          Defined As"),
    menu_text(7, "          t  (Time)    ", "        f  (Frequency)    "),
    menu_key(10, 'T', kTime, "T - Define Axis as Time"),
    menu_key(12, 'F', kFrequency, "F - Define Axis as Frequency"),
    menu_key(14, kEscape, kEndAxis, "Esc Return to Main Menu"),
};

// Pairs a list can hold, whatever a count claims.
int bounded(int count, int capacity) {
    // capacity counts doubles, two per pair, so a capacity of 10 allows 5 pairs: a count of 7
    // gives 5, and -3 gives 0.
    return std::clamp(count, 0, capacity / 2);
}

void copy_lists(const double* corners, int vertices, const double* impulses, int impnum,
                fwk_function& to) {
    // The count is clamped before it sizes the memcpy, so a corrupt count never copies more than
    // the capacity allows.
    to.vertices = static_cast<int16_t>(bounded(vertices, FWK_MAX_VALUES));
    std::memcpy(to.corner_hi, corners, sizeof(double) * 2 * static_cast<size_t>(to.vertices));
    to.impnum = static_cast<int16_t>(bounded(impnum, FWK_MAX_IMPULSES));
    std::memcpy(to.impl_hi, impulses, sizeof(double) * 2 * static_cast<size_t>(to.impnum));
}

}  // namespace

const menu_table kDefineMenu(kDefineRows, "S,A,F,M,C", "or Escape Key");
const menu_table kMoveMenu(kMoveRows, "H, X, S, C", "or Escape Key");
const menu_table kAxisMenu(kAxisRows, "T, F", "or Escape Key");

void define_functions() {
    use_page_zero();
    // The loop ends only when a screen sets QV_MAIN or QV_EXECUTE; any other state, an unknown one
    // included, falls back to QV_DEFINE.
    while (display_menu != QV_MAIN && display_menu != QV_EXECUTE) {
        switch (display_menu) {
            case QV_DEFINE:
                define_functions_menu();
                break;
            case QV_PREDEFINED:
                predefined_functions();
                display_menu = QV_DEFINE;
                break;
            case QV_M_WINDOWS:
                switch_windows();
                display_menu = QV_DEFINE;
                break;
            case QV_ARBITRARY:
                draw_arbitrary();
                // The windows are drawn again after the editor, whether it ended with D or with
                // Escape.
                draw_edit_windows_no3();
                display_menu = QV_DEFINE;
                break;
            case QV_TF_FILES:
                to_from_files();
                display_menu = QV_DEFINE;
                break;
            default:
                display_menu = QV_DEFINE;
                break;
        }
    }
}

void define_functions_menu() {
    const int next = read_menu(kDefineMenu);
    // C changes no state, and kNoMenuAction leaves display_menu as it is; every other result is a
    // menu state taken from the table.
    if (next == kClearDefineMenu)
        clear_menu_and_wait();
    else if (next != kNoMenuAction)
        display_menu = static_cast<qv_enum1>(next);
}

void copy_function(const fwk_function& from, fwk_function& to) {
    // The source's lists are ignored here, and the target's own lists stay as they were.
    if (from.defined != 1) {
        to.defined = 0;
        return;
    }
    to.defined = 1;
    copy_lists(from.corner_hi, from.vertices, from.impl_hi, from.impnum, to);
}

void swap_functions() {
    // h's lists are saved before copy_function overwrites sl; read afterwards, they would already
    // be x's.
    const bool h_was_defined = sl.defined == 1;
    int vertices = 0, impnum = 0;
    if (h_was_defined) {
        vertices = bounded(sl.vertices, FWK_MAX_VALUES);
        impnum = bounded(sl.impnum, FWK_MAX_IMPULSES);
        std::memcpy(tcorner, sl.corner_hi, sizeof(double) * 2 * static_cast<size_t>(vertices));
        std::memcpy(timpl, sl.impl_hi, sizeof(double) * 2 * static_cast<size_t>(impnum));
    }
    // An undefined x leaves h undefined too, with h's old lists still in place.
    copy_function(st, sl);
    if (h_was_defined) {
        st.defined = 1;
        copy_lists(tcorner, vertices, timpl, impnum, st);
    } else {
        st.defined = 0;
    }
}

void switch_windows() {
    use_page_zero();
    for (;;) {
        draw_edit_windows_no3();
        // The windows are drawn before every key, so results the switch does not handle only
        // redraw the screen.
        switch (read_menu(kMoveMenu)) {
            case kCopyHToX:
                copy_function(sl, st);
                break;
            case kCopyXToH:
                copy_function(st, sl);
                break;
            case kSwap:
                swap_functions();
                break;
            case kClearMoveMenu:
                clear_menu_and_wait();
                break;
            case kEndMove:
                return;
            default:
                break;
        }
    }
}

void set_horizontal_axis(int frequency) {
    // Any nonzero value counts as frequency.
    t_or_f = frequency ? 1 : 0;
    horz_var = frequency ? 'f' : 't';
    std::strcpy(t_or_f_string, frequency ? "f" : "t");
    std::strcpy(t_or_f_y_string, frequency ? "y(f)" : "y(t)");
}

void define_horz() {
    use_page_zero();
    while (display_menu == QV_HORZ) {
        const int action = read_menu(kAxisMenu);
        if (action == kTime || action == kFrequency) {
            set_horizontal_axis(action == kFrequency);
            // The definition panel's formula changes its wording too.
            def_on_screen = 1;
            draw_edit_windows_no3();
        } else if (action == kEndAxis) {
            // Escape sets QV_MAIN, which ends the loop; T and F keep display_menu at QV_HORZ, so
            // the screen stays.
            display_menu = QV_MAIN;
        }
    }
}
