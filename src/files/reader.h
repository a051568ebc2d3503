// Reading function files.
#pragma once

#include "shell/globals.h"

// Reads the file name (extension ".fwk" added when it has none) into the
// functions chosen by which. Returns 0 when done, -1 when the file cannot be
// opened, or the number of the first line that was refused.
int read_in_data(const char* name, qv_enum2 which);
