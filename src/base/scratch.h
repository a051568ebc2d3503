// Scratch buffers, allocated at start-up: text, vertex lists and saved
// images that several screens use in turn.
#pragma once

#include <cstdint>

// Size of each scratch text buffer.
constexpr int QV_CTEMP_SIZE = 255;

// Buffers allocated at start-up.
extern char* qv_ctemp1;
extern char* qv_ctemp3;
extern double* tcorner;
extern int16_t* tcorner_low;
extern double* timpl;
extern void* menu_box_arrow;
extern void* drawing_cursor;
extern void* drawing_cursor_save;
