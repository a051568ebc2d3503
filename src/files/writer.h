// Writing function files in the form the reader takes back.
#pragma once

#include <cstdio>

#include "base/records.h"

// Writes the lines of x (QV_X), h (QV_H) or both (QV_BOTH) into file: every
// vertex and every impulse, the records unchanged. Numbers are written in
// the fixed form "%30.15lf" wherever that reads back as the same number, and
// otherwise with 17 significant digits, so that what is read back is exactly
// what was saved. The caller checks beforehand that the functions are
// defined. False when a write failed or which names nothing to write. The
// file is neither flushed nor closed.
bool write_functions(std::FILE* file, qv_enum2 which);

enum class save_result { saved, not_opened, not_written };

// The save of the file operations: announces "Attempting to Open File:" and
// then "Writing Data to File:" with the name in the middle panel, and
// writes the file safely (platform/out/replace_file.h: an old file survives
// any failure untouched). FIFOs and sockets are refused.
// not_opened: the file could not be created or may not be written (a
// missing folder, a folder, a name ending in "/", no permission, a FIFO);
// not_written: no room for a new file, or a write, the sync, the close or
// the final rename failed.
save_result save_functions(const char* name, qv_enum2 which);
