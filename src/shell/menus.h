// The main menu, the program's hub, and the exit menu that confirms the end.
#pragma once

#include "screen/menu_box.h"

// Their tables: each key's action is the menu state it leads to.
extern const menu_table kMainMenu;
extern const menu_table kExitMenu;

void main_menu();
void exit_menu();
