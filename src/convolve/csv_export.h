// The run's numbers without the run: reads function files as the command line
// does and writes, for every result index, t, the curve value a slide step
// computes there and the area of the result impulse there, as CSV.
#pragma once

#include <string>
#include <vector>

// Reads the files as read_functions_unseen does (convolve/export_common.h;
// options such as -hf change no number), then writes OUT: the line
// "t,y,impulse_area" and one line per result index n = 0 … 4·max_x, numbers
// as %.9g. Graphics must be able to start (the caller chooses the headless
// backend); nothing is shown.
// Returns 0 when OUT was written, 1 after an error: a file that does not open,
// a refused line, a function left undefined, or OUT not writable. Errors go to
// standard error; OUT is then left as it was (it is replaced safely, see
// platform/out/replace_file.h).
int csv_export(const std::string& out, const std::vector<std::string>& args);
