// Start-up: graphics, layout, initial state, memory, the command line and the
// first picture on both pages.
#pragma once

void fwk_init(int num_of_arguments, char** argument_list);
// Files whose first function start-up reads into x alone and into h alone,
// after the files on the command line (null or "": none); exact: start-up
// reads every file without the tidying pass of a read, the lists exactly
// as the files hold them. The names must live until fwk_init has run.
void set_startup_files(const char* x_file, const char* h_file, bool exact = false);
// The state every run starts in (before the command line is read).
void set_initial_state();
// Takes every block the program will ever use: the arrays of the two
// function records, the scratch buffers and the saved images. Needs the
// layout.
void allocate_memory();
// Applies one option ("-" and two letters, either case; the rest is
// ignored, as are unknown pairs).
void apply_option(const char* option);
