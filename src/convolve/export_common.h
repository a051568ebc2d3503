// What the exports without a window (--csv, --cases) share: reading the
// command line's function files into x and h unseen, and writing the output
// file safely.
#pragma once

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

// Starts graphics unseen (the caller chooses the headless backend), then
// reads the files in order, each into whichever of x and h is still
// undefined; arguments beginning with "-" are the program's options and are
// applied as at start-up (-hf names the horizontal axis f). Graphics end
// before it returns. False after an error, told on standard error: graphics
// that do not start, a file that does not open, a refused line, a function
// left undefined, or impulse areas whose sums would overflow.
bool read_functions_unseen(const std::vector<std::string>& args);

// Writes out through the safe-replace routine (platform/out/replace_file.h):
// write fills the open file and returns false when a write failed. False,
// with "Faltwerk: cannot write OUT: reason" on standard error, when out could
// not be written; an existing out is then left as it was.
bool write_export(const std::string& out, const std::function<bool(std::FILE*)>& write);
