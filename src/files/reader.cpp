#include "files/reader.h"

#include <cstdio>

// Only opening the file is in place: its lines are not read yet, so every
// file that opens leaves the functions as they were.
int read_in_data(const char* name, qv_enum2) {
    std::FILE* f = std::fopen(name, "r");
    if (!f) return -1;
    std::fclose(f);
    return 0;
}
