// --cases OUT: a solution sheet of y = x * h for teachers, without a window.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

// The most pieces of y a sheet takes: a longer one would help no reader,
// and working it out could take long.
constexpr std::size_t kSheetPieceLimit = 10000;

// Reads the files as --csv does (convolve/export_common.h; -hf makes the
// sheet's variable f) and writes the exact y = x * h to OUT in the format its
// name ends in (convolve/cases_text.h): ".md", ".tex" or ".csv". Graphics
// must be able to start (the caller chooses the headless backend).
// Returns 0 when OUT was written; 1 after an error told on standard error
// (those of --csv, y with more than kSheetPieceLimit pieces, a number of the
// sheet that would not be finite), with OUT left as it was; 2 for a name with
// another ending, which the command line refuses before this is called.
int cases_export(const std::string& out, const std::vector<std::string>& args);
