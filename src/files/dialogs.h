// The File Operations Menu and its dialogs: x, h or both read from a
// function file or saved into one.
#pragma once

#include "base/menu_state.h"
#include "base/records.h"
#include "screen/menu_box.h"

// The file menu's table: each key's action is the menu state it leads to
// (C excepted).
extern const menu_table kFileMenu;

// Runs the menu and its operations until Escape leads back to the define
// menu; every read is followed by a redraw of the edit windows.
void to_from_files();
// The menu: one key per call, which sets display_menu.
void to_from_files_menu();
// The save dialog for QV_X, QV_H or QV_BOTH.
void output_to_file(qv_enum2 which);
// The read dialog for QV_X, QV_H or QV_BOTH.
void input_from_file(qv_enum2 which);

// What a read that failed shows, without the wait for a key: the beep, the
// space-bar prompt and, for result -1, "Could Not Open" / "Specified file" /
// open_line_3, for a refused line "An Error occured in" / "Line n" / "of
// input file". Results 0 and below -1 show nothing.
void show_read_failure(int result, const char* open_line_3);
