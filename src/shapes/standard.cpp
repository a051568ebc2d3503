/*
 * Runs the Standard Functions Menu once the user has picked x or h. predefined_functions loops on
 * the global display_menu. predefined_functions_menu reads one key into that state, and a shape
 * state is then sent to its routine through a table indexed from QV_DRAW_IMPULSE. After a shape
 * routine, or any other state that is not QV_PREDEFINED, the state falls back to QV_DEFINE, which
 * ends the loop, so each visit ends with at most one shape. The menu table is rebuilt before each
 * read, so its third line names the current function.
 */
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

// What the menu's C does: the windows alone until a key.
constexpr int kClearShapeMenu = 100;

// The line that names the function being defined.
char select_line[32];

// The third row points at select_line itself rather than a copy, so the snprintf in
// standard_functions_menu changes what is shown. C leads to kClearShapeMenu, which is not a menu
// state, and Esc leads to QV_DEFINE, which ends the loop in predefined_functions.
const menu_item kShapeRows[] = {
    menu_text(1, "     Standard Functions Menu     "),
    menu_text(2, "---------------------------------"),
    menu_text(4, select_line),
    menu_key(6, 'I', QV_DRAW_IMPULSE, "I - Impulse (Dirac Delta Function)"),
    menu_key(7, 'R', QV_DRAW_RECTANGLE, "R - Rectangular Pulse"),
    menu_key(8, 'T', QV_DRAW_TRIANGLE, "T - Triangular Pulse"),
    menu_key(9, 'U', QV_DRAW_STEP, "U - Step"),
    menu_key(10, 'L', QV_DRAW_RAMP, "L - Linear Ramp"),
    menu_key(11, 'E', QV_DRAW_EXPONENTIAL, "E - Exponential"),
    menu_key(12, 'S', QV_DRAW_SINC, "S - Sinc ( Sin(t)/t )", "S - Sinc ( Sin(f)/f )"),
    menu_key(14, 'C', kClearShapeMenu, "C - Clear this window from screen"),
    menu_key(15, kEscape, QV_DEFINE, "Esc Abort Definition"),
};

bool is_shape_state(qv_enum1 s) {
    // The range QV_DRAW_IMPULSE..QV_DRAW_SINC (13..19) must match the order of kShapeRoutines,
    // because the state minus QV_DRAW_IMPULSE is the index; for example, QV_DRAW_STEP (16) gives
    // index 3, which is step.
    return s >= QV_DRAW_IMPULSE && s <= QV_DRAW_SINC;
}

}  // namespace

void predefined_functions() {
    if (!choose_function_to_define("     Standard Functions Menu     ")) return;
    draw_edit_windows_no3();
    message3(1, "", "", "");
    // The loop stays while the menu is shown (QV_PREDEFINED) and ends on the first pass that sets
    // QV_DEFINE.
    while (display_menu != QV_DEFINE) {
        if (display_menu == QV_PREDEFINED) {
            predefined_functions_menu();
        } else {
            // A state outside the shape range runs no routine and still falls back to QV_DEFINE
            // below.
            if (is_shape_state(display_menu)) kShapeRoutines[display_menu - QV_DRAW_IMPULSE]();
            display_menu = QV_DEFINE;
        }
        // Converts the new function, checks it (the error panel may refuse
        // it) and shows it.
        draw_edit_windows_no3();
    }
}

menu_table standard_functions_menu() {
    const char* name = on_top == QV_X ? tf("x(t)", "x(f)") : tf("h(t)", "h(f)");
    // snprintf is bounded by the 32-byte buffer; "Select function for h(t)" is 24 characters plus
    // its terminator, so it fits.
    std::snprintf(select_line, sizeof select_line, "Select function for %s", name);
    return menu_table(kShapeRows, "I,R,T,U,L,E,S,C", "or Escape Key");
}

void predefined_functions_menu() {
    const int next = read_menu(standard_functions_menu());
    if (next == kClearShapeMenu) {
        // After C, only the windows are redrawn, without the menu box, until a key is pressed;
        // display_menu is left as QV_PREDEFINED, so the menu comes back.
        draw_edit_windows_no3();
        wait_for_key("Press the space bar", "to continue", "");
    } else if (next != kNoMenuAction) {
        display_menu = static_cast<qv_enum1>(next);
    }
}
