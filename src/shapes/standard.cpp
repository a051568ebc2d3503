#include "shapes/standard.h"

#include <cstdio>

#include "base/menu_state.h"
#include "base/records.h"
#include "function/choices.h"
#include "function/plots.h"
#include "platform/graphics/console.h"
#include "platform/graphics/graphics.h"
#include "screen/menu_box.h"
#include "screen/panels.h"
#include "screen/prompts.h"

namespace {

// The shape screens in the order of their menu states.
void (*const kShapeRoutines[])() = {impulse, square, triangle, step, ramp, exponential, sinc};

bool is_shape_state(qv_enum1 s) {
    return s >= QV_DRAW_IMPULSE && s <= QV_DRAW_SINC;
}

}  // namespace

void predefined_functions() {
    if (!choose_function_to_define("     Standard Functions Menu     ")) return;
    draw_edit_windows_no3();
    message3(1, "", "", "");
    while (display_menu != QV_DEFINE) {
        if (display_menu == QV_PREDEFINED) {
            predefined_functions_menu();
        } else {
            if (is_shape_state(display_menu)) kShapeRoutines[display_menu - QV_DRAW_IMPULSE]();
            display_menu = QV_DEFINE;
        }
        // Converts the new function, checks it (the error panel may refuse
        // it) and shows it.
        draw_edit_windows_no3();
    }
}

void predefined_functions_menu() {
    const char* name = on_top == QV_X ? tf("x(t)", "x(f)") : tf("h(t)", "h(f)");
    char select[32];
    std::snprintf(select, sizeof select, "Select function for %s", name);
    const menu_line lines[] = {
        {1, "     Standard Functions Menu     "},
        {2, "---------------------------------"},
        {4, select},
        {6, "I - Impulse (Dirac Delta Function)"},
        {7, "R - Rectangular Pulse"},
        {8, "T - Triangular Pulse"},
        {9, "U - Step"},
        {10, "L - Linear Ramp"},
        {11, "E - Exponential"},
        {12, tf("S - Sinc ( Sin(t)/t )", "S - Sinc ( Sin(f)/f )")},
        {14, "C - Clear this window from screen"},
        {15, "Esc Abort Definition"},
    };
    read_menu_key(lines, "I,R,T,U,L,E,S,C", "or Escape Key");
    switch (choice) {
        case 'I':
        case 'i':
            display_menu = QV_DRAW_IMPULSE;
            break;
        case 'R':
        case 'r':
            display_menu = QV_DRAW_RECTANGLE;
            break;
        case 'T':
        case 't':
            display_menu = QV_DRAW_TRIANGLE;
            break;
        case 'U':
        case 'u':
            display_menu = QV_DRAW_STEP;
            break;
        case 'L':
        case 'l':
            display_menu = QV_DRAW_RAMP;
            break;
        case 'E':
        case 'e':
            display_menu = QV_DRAW_EXPONENTIAL;
            break;
        case 'S':
        case 's':
            display_menu = QV_DRAW_SINC;
            break;
        case 'C':
        case 'c':
            draw_edit_windows_no3();
            wait_for_key("Press the space bar", "to continue", "");
            break;
        case kEscape:
            display_menu = QV_DEFINE;
            break;
        default:
            invalid_key();
            break;
    }
}
