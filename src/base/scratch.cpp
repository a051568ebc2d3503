/*
 * Defines the scratch pointers, all null until start-up allocates them.
 */
#include "base/scratch.h"

char* qv_ctemp1;
char* qv_ctemp3;
double* tcorner;
int16_t* tcorner_low;
double* timpl;
void* menu_box_arrow;
void* drawing_cursor;
void* drawing_cursor_save;
