// The freehand editor: x or h drawn in window 1 with a blinking cross cursor,
// vertex by vertex from left to right, with impulses of typed areas.
#pragma once

// Asks which function to draw (setting on_top) and runs the drawing until D
// (the function is defined from the drawing and checked) or Escape (it is
// left undefined). Escape in the first menu changes nothing.
void draw_arbitrary();
