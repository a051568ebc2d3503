/*
 * Writes the panels that tell the student how to steer a run. update_message fills panel 1 with
 * the key reminder and its asterisk, sets the line beside the screen from display_pause, and names
 * the current level in panel 3. The three hint texts are that line's wording for each state of a
 * run; only the paused one is chosen here.
 */
#include "convolve/run_panels.h"

#include "base/layout.h"
#include "base/menu_state.h"
#include "platform/graphics/console.h"
#include "platform/graphics/graphics.h"
#include "screen/panels.h"

const char* const kPausedHint = "paused: \u2190 \u2192 step, PgUp PgDn breakpoints, Home End";
const char* const kFinishedHint =
    "finished: \u2190 \u2192 PgUp PgDn Home End look back, Space main menu";
const char* const kLookingBackHint =
    "looking back: \u2190 \u2192 step, PgUp PgDn breakpoints, Home End, R replay, Space main menu";

void asterisk() {
    outtextxy(7, bot_3 + 10, "*");
}

const char* display_mode_name() {
    switch (display_level) {
        case QV_ROOKIE:
            return "Rookie Display Mode";
        case QV_NOVICE:
            return "Novice Display Mode";
        case QV_INTER:
            return "Intermediate Display Mode";
        case QV_ADVANCED:
            return "Advanced Display Mode";
        default:
            return nullptr;
    }
}

void update_message() {
    message1(1, "Press M for menu", "or K, N, I, A, P, R, S", "or Escape Key");
    asterisk();
    // A running slide gets an empty hint.
    fwk::console_show_hint(display_pause ? kPausedHint : "");
    const char* mode = display_mode_name();
    // A level outside the four, such as QV_NO_LEVEL, leaves panel 3 as it was.
    if (mode == nullptr) return;
    message3(1, "Convolution Algorithm", mode, display_pause ? "Press R to Resume" : "");
}
