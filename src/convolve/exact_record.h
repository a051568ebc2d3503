// A function record as the exact convolution takes it: its real-unit vertex
// and impulse lists.
#pragma once

#include "base/records.h"
#include "convolve/exact.h"

exact::function exact_function(const fwk_function& f);
