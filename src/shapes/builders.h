// The seven standard shapes as vertex and impulse lists in real units, from
// the parameters the student entered. The curved shapes are sampled once per
// pixel column of the function windows (2 / max_x).
#pragma once

#include <vector>

#include "base/layout.h"
#include "base/records.h"

struct shape_lists {
    std::vector<double> corners;   // t0, v0, t1, v1, ...
    std::vector<double> impulses;  // t0, area0, ...
    int vertices() const { return static_cast<int>(corners.size() / 2); }
    int impnum() const { return static_cast<int>(impulses.size() / 2); }
};

// An impulse of area a2 at t = a1.
shape_lists impulse_shape(double a1, double a2);
// Centre a1, full width |a2|, height a3.
shape_lists rectangle_shape(double a1, double a2, double a3);
// Peak a3 at a1, feet |a2| apart.
shape_lists triangle_shape(double a1, double a2, double a3);
// Amplitude a1; rising at a3 when a2 > 0, falling otherwise.
shape_lists step_shape(double a1, double a2, double a3);
// A straight line from (t_l, v_l) to (t_r, v_r), 0 elsewhere; the ends are
// put in order with their values.
shape_lists ramp_shape(double t_l, double t_r, double v_l, double v_r);
// a1 exp(a2 (t - a3)) right of the jump quant(a5) when a4 > 0, left of it
// otherwise; never longer than FWK_RECORD_VERTICES.
shape_lists exponential_shape(double a1, double a2, double a3, double a4, double a5);
// a1 sinc((t - a2) / a3), with pi taken as 3.14159, from t = -2 in 2 max_x
// steps.
shape_lists sinc_shape(double a1, double a2, double a3);

// Fills a record with the lists and marks it defined; the old lists must
// have been cleared.
void store_shape(fwk_function& f, const shape_lists& s);
