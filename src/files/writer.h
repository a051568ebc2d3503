// Writing function files in the form the reader takes back.
#pragma once

#include <cstdio>

#include "shell/globals.h"

// Writes x (QV_X), h (QV_H) or both (QV_BOTH) to file, which the caller has
// opened for writing, announces it in the middle panel under name, and closes
// the file. A function of 1200 or more vertices keeps only its first 1199,
// in the file and in memory alike. The caller checks beforehand that the
// functions are defined. Any other value of which writes nothing.
// Returns 0 when every line was written and the file closed cleanly, and -1
// otherwise (a full disk, a write error, nothing to write), so the caller
// can say that the file is incomplete.
int write_functions(std::FILE* file, const char* name, qv_enum2 which);
