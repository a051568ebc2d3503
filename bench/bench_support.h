// What the benchmarks share: the program started once on the headless
// backend, and the standard sinc shape as the heaviest function there is.
#pragma once

#include "shell/globals.h"

// Runs start-up (headless, straight to the main menu) the first time only.
void start_headless();
// One vertex per column of the sample grid from t = -2, 1280 vertices:
// a1 * sin(y)/y with y = (t - a2) * 3.14159 / a3, as the sinc shape makes it.
void make_sinc(fwk_function& f, double a1, double a2, double a3);
