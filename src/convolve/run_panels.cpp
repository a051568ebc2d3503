#include "convolve/run_panels.h"

#include "base/layout.h"
#include "base/menu_state.h"
#include "platform/graphics/graphics.h"
#include "screen/panels.h"

void asterisk() {
    outtextxy(7, bot_3 + 10, "*");
}

void update_message() {
    message1(1, "Press M for menu", "or K, N, I, A, P, R, S", "or Escape Key");
    asterisk();
    const char* mode = nullptr;
    switch (display_level) {
        case QV_ROOKIE:
            mode = "Rookie Display Mode";
            break;
        case QV_NOVICE:
            mode = "Novice Display Mode";
            break;
        case QV_INTER:
            mode = "Intermediate Display Mode";
            break;
        case QV_ADVANCED:
            mode = "Advanced Display Mode";
            break;
        default:
            return;
    }
    message3(1, "Convolution Algorithm", mode, display_pause ? "Press R to Resume" : "");
}
