// The little pictures of the shape screens, drawn into window 1: the shape
// in yellow with fixed illustration values, and in green the marks of the
// parameter being asked (dimension lines with outward arrow heads, dotted
// guides). Each routine draws the picture and the marks of parameter param,
// counted in the order the screen asks for them.
#pragma once

void impulse_sketch(int param);
void rectangle_sketch(int param);
void triangle_sketch(int param);
void step_sketch(int param);
void ramp_sketch(int param);
void sinc_sketch(int param);
