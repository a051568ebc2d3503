#include "shapes/builders.h"

#include <algorithm>
#include <cmath>

#include "function/forms.h"
#include "screen/drawing.h"

namespace {

constexpr double kPi = 3.14159;
// Room the left-sided exponential keeps for its jump and its end.
constexpr int kJumpVertices = 3;

shape_lists corners(std::initializer_list<double> list) {
    shape_lists s;
    s.corners.assign(list);
    return s;
}

void add(shape_lists& s, double t, double v) {
    s.corners.push_back(t);
    s.corners.push_back(v);
}

}  // namespace

shape_lists impulse_shape(double a1, double a2) {
    shape_lists s;
    s.impulses = {a1, a2};
    return s;
}

// A negative width is the same pulse: its edges stay in increasing t.
shape_lists rectangle_shape(double a1, double a2, double a3) {
    const double half = std::fabs(a2) / 2;
    return corners({-2, 0, a1 - half, 0, a1 - half, a3, a1 + half, a3, a1 + half, 0, 2, 0});
}

shape_lists triangle_shape(double a1, double a2, double a3) {
    const double half = std::fabs(a2) / 2;
    return corners({-2, 0, a1 - half, 0, a1, a3, a1 + half, 0, 2, 0});
}

shape_lists step_shape(double a1, double a2, double a3) {
    if (a2 > 0) return corners({-2, 0, a3, 0, a3, a1, 2, a1});
    return corners({-2, a1, a3, a1, a3, 0, 2, 0});
}

shape_lists ramp_shape(double t_l, double t_r, double v_l, double v_r) {
    if (t_l > t_r) {
        std::swap(t_l, t_r);
        std::swap(v_l, v_r);
    }
    return corners({-2, 0, t_l, 0, t_l, v_l, t_r, v_r, t_r, 0, 2, 0});
}

// Sample positions are summed step by step, as the windows' columns are.
// A jump far outside -2 ... 2 would need more vertices than a list holds;
// the list then stops short, and the checks refuse its jump.
shape_lists exponential_shape(double a1, double a2, double a3, double a4, double a5) {
    const double inc = 2.0 / max_x;
    const double q = quant(a5);
    auto g = [&](double t) { return a1 * std::exp((t - a3) * a2); };
    shape_lists s;
    s.corners.reserve(2 * FWK_RECORD_VERTICES);
    if (a4 > 0) {
        add(s, -2, 0);
        add(s, q, 0);
        for (double t = q; t < 2.0 && s.vertices() < FWK_RECORD_VERTICES; t += inc) add(s, t, g(t));
    } else {
        // The sum can land a hair right of q; such a sample would put the
        // list back in t before the exact vertex at q, so it is left out.
        for (double t = -2.0; t < q + inc / 2 && s.vertices() < FWK_RECORD_VERTICES - kJumpVertices;
             t += inc)
            if (t <= q) add(s, t, g(t));
        add(s, q, g(q));
        add(s, q, 0);
        add(s, 2.0, 0);
    }
    return s;
}

shape_lists sinc_shape(double a1, double a2, double a3) {
    const double inc = 2.0 / max_x;
    const int count = std::min(2 * max_x, FWK_RECORD_VERTICES);
    shape_lists s;
    s.corners.reserve(2 * static_cast<size_t>(count));
    double t = -2.0;
    for (int j = 0; j < count; ++j) {
        const double y = (t - a2) * kPi / a3;
        add(s, t, y == 0 ? a1 : a1 * std::sin(y) / y);
        t += inc;
    }
    return s;
}

void store_shape(fwk_function& f, const shape_lists& s) {
    const int vertices = std::min(s.vertices(), FWK_RECORD_VERTICES);
    const int impnum = std::min(s.impnum(), FWK_RECORD_IMPULSES);
    std::copy_n(s.corners.begin(), 2 * vertices, f.corner_hi);
    std::copy_n(s.impulses.begin(), 2 * impnum, f.impl_hi);
    f.vertices = static_cast<int16_t>(vertices);
    f.impnum = static_cast<int16_t>(impnum);
    f.defined = 1;
    tidy_function(f);
}
