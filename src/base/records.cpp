/*
 * Defines records x and h, zero-initialised: null pointers, zero counts.
 */
#include "base/records.h"

fwk_function st;
fwk_function sl;
