#include "convolve/convolve.h"

#include "shell/globals.h"

// The run does not exist yet: it refuses to start and returns to the state
// it was called from.
void begin_convolution() { display_menu = previous_display_menu; }
