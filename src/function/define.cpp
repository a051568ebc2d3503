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

constexpr menu_line kDefineLines[] = {
    {1, "       Define Functions Menu              "},
    {2, "---------------------------------"},
    {4, "S - Use a Standard Function"},
    {6, "A - Draw an Arbitrary Function"},
    {8, "F - File Operations"},
    {10, "M - Move or Swap Functions"},
    {12, "C - Clear this window from screen"},
    {14, "Esc Return to Main Menu"},
};

// Pairs a list can hold, whatever a count claims.
int bounded(int count, int capacity) {
    return std::clamp(count, 0, capacity / 2);
}

void copy_lists(const double* corners, int vertices, const double* impulses, int impnum,
                fwk_function& to) {
    to.vertices = static_cast<int16_t>(bounded(vertices, FWK_MAX_VALUES));
    std::memcpy(to.corner_hi, corners, sizeof(double) * 2 * static_cast<size_t>(to.vertices));
    to.impnum = static_cast<int16_t>(bounded(impnum, FWK_MAX_IMPULSES));
    std::memcpy(to.impl_hi, impulses, sizeof(double) * 2 * static_cast<size_t>(to.impnum));
}

}  // namespace

void define_functions() {
    use_page_zero();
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
    read_menu_key(kDefineLines, "S,A,F,M,C", "or Escape Key");
    switch (choice) {
        case 'S':
        case 's':
            display_menu = QV_PREDEFINED;
            break;
        case 'A':
        case 'a':
            display_menu = QV_ARBITRARY;
            break;
        case 'F':
        case 'f':
            display_menu = QV_TF_FILES;
            break;
        case 'M':
        case 'm':
            display_menu = QV_M_WINDOWS;
            break;
        case 'C':
        case 'c':
            clear_menu_and_wait();
            break;
        case kEscape:
            display_menu = QV_MAIN;
            break;
        default:
            invalid_key();
            break;
    }
}

void copy_function(const fwk_function& from, fwk_function& to) {
    if (from.defined != 1) {
        to.defined = 0;
        return;
    }
    to.defined = 1;
    copy_lists(from.corner_hi, from.vertices, from.impl_hi, from.impnum, to);
}

void swap_functions() {
    const bool h_was_defined = sl.defined == 1;
    int vertices = 0, impnum = 0;
    if (h_was_defined) {
        vertices = bounded(sl.vertices, FWK_MAX_VALUES);
        impnum = bounded(sl.impnum, FWK_MAX_IMPULSES);
        std::memcpy(tcorner, sl.corner_hi, sizeof(double) * 2 * static_cast<size_t>(vertices));
        std::memcpy(timpl, sl.impl_hi, sizeof(double) * 2 * static_cast<size_t>(impnum));
    }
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
        const menu_line lines[] = {
            {1, "       Move or Swap Menu        "},
            {2, "---------------------------------"},
            {4, tf("H - Copy h(t) to x(t) ", "H - Copy h(f) to x(f) ")},
            {6, tf("X - Copy x(t) to h(t)", "X - Copy x(f) to h(f)")},
            {8, tf("S - Swap x(t) and h(t)", "S - Swap x(f) and h(f)")},
            {10, "C - Clear this menu from screen"},
            {12, "Esc Return to Define Functions Menu"},
        };
        read_menu_key(lines, "H, X, S, C", "or Escape Key");
        switch (choice) {
            case 'H':
            case 'h':
                copy_function(sl, st);
                break;
            case 'X':
            case 'x':
                copy_function(st, sl);
                break;
            case 'S':
            case 's':
                swap_functions();
                break;
            case 'C':
            case 'c':
                clear_menu_and_wait();
                break;
            case kEscape:
                return;
            default:
                invalid_key();
                break;
        }
    }
}

void set_horizontal_axis(int frequency) {
    t_or_f = frequency ? 1 : 0;
    horz_var = frequency ? 'f' : 't';
    std::strcpy(t_or_f_string, frequency ? "f" : "t");
    std::strcpy(t_or_f_y_string, frequency ? "y(f)" : "y(t)");
}

void define_horz() {
    use_page_zero();
    while (display_menu == QV_HORZ) {
        const menu_line lines[] = {
            {1, "     Define Horizontal Axis     "},
            {2, "---------------------------------"},
            {3, "The Horizontal Axis is Currently"},
            {4, "          Defined As"},
            {7, tf("          t  (Time)    ", "        f  (Frequency)    ")},
            {10, "T - Define Axis as Time"},
            {12, "F - Define Axis as Frequency"},
            {14, "Esc Return to Main Menu"},
        };
        read_menu_key(lines, "T, F", "or Escape Key");
        switch (choice) {
            case 'T':
            case 't':
            case 'F':
            case 'f':
                set_horizontal_axis(choice == 'F' || choice == 'f');
                // The definition panel's formula changes its wording too.
                def_on_screen = 1;
                draw_edit_windows_no3();
                break;
            case kEscape:
                display_menu = QV_MAIN;
                break;
            default:
                invalid_key();
                break;
        }
    }
}
