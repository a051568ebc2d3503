// The main menu, the program's hub, and the exit menu that confirms the end.
#pragma once

void main_menu();
void exit_menu();
