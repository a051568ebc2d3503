// The middle panel's mathematical definition of the convolution, with the
// integral sign drawn pixel by pixel into the gap the formula leaves for it.
#pragma once

// flag 0: the menus' definition (skipped when it is already shown);
// 1: the run's variant with the current-value line; 2: the run's variant
// without it. Other values draw nothing.
void show_definition(int flag);
