#include "function/define.h"

#include "shell/globals.h"

// Neither screen exists yet: both hand control straight back to the main
// menu.
void define_functions() { display_menu = QV_MAIN; }

void define_horz() { display_menu = QV_MAIN; }
