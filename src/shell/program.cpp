/*
 * Runs start-up, then loops on display_menu, calling the screen for each state until some screen
 * sets QV_DOS. Each screen sets the next state itself, except where a case below sets it. The
 * loop's end, and any call from elsewhere, goes through say_goodbye, which leaves graphics, prints
 * the farewell and hands status 0 to fwk::end_program.
 */
#include "shell/program.h"

#include <cstdio>
#include <cstdlib>

#include "base/ending.h"
#include "base/menu_state.h"
#include "convolve/convolve.h"
#include "function/define.h"
#include "function/plots.h"
#include "platform/graphics/graphics.h"
#include "screen/prompts.h"
#include "shell/copyright.h"
#include "shell/init.h"
#include "shell/menus.h"

void say_goodbye() {
    restorecrtmode();
    std::printf("\nFaltwerk has terminated\n\n");
    std::fflush(stdout);
    fwk::end_program(0);
}

void faltwerk_main(int argc, char** argv) {
    fwk_init(argc, argv);
    while (display_menu != QV_DOS) {
        switch (display_menu) {
            case QV_MAIN:
                main_menu();
                break;
            case QV_EXIT:
                exit_menu();
                break;
            case QV_DEFINE:
                define_functions();
                break;
            case QV_HORZ:
                define_horz();
                break;
            case QV_EXECUTE:
                begin_convolution();
                // This case leaves display_menu as begin_convolution left it, so the next state is
                // that call's choice.
                draw_edit_windows_no3();
                break;
            case QV_COPYRIGHT:
                show_copyright();
                display_menu = QV_MAIN;
                break;
            case QV_CLEAR_MENU:
                draw_edit_windows_no3();
                wait_for_key("Press", "Space Bar", "to Continue");
                display_menu = QV_MAIN;
                break;
            default:
                // No screen of the main loop leaves any other state behind.
                display_menu = QV_MAIN;
                break;
        }
    }
    // Reached only when a screen has set QV_DOS, as the exit menu's Q does.
    say_goodbye();
}
