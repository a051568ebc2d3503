// The middle panel's mathematical definition of the convolution, with the
// integral sign drawn pixel by pixel into the gap the formula leaves for it.
#pragma once

// Which form of the panel: the menus' definition (skipped when it is already
// shown), or the run's, with or without its current-value line.
enum definition_form { DEF_MENUS = 0, DEF_RUN_WITH_VALUE = 1, DEF_RUN = 2 };

// Draws the panel on both pages; a value outside the forms draws nothing.
void show_definition(definition_form form);
