#include "convolve/slide.h"

#include "base/layout.h"
#include "base/menu_state.h"
#include "base/records.h"
#include "function/forms.h"

namespace {

void negate_h_hi() {
    for (int k = 0; k < sl.vertices; ++k) sl.corner_hi[2 * k] = -sl.corner_hi[2 * k];
    for (int k = 0; k < sl.impnum; ++k) sl.impl_hi[2 * k] = -sl.impl_hi[2 * k];
}

// The segment of x (pair index of its left vertex) that holds column c: closed
// on the left, open on the right; -1 when none does. A vertical edge has no
// width and so never holds a column.
int x_segment_at(double c) {
    const int total_st_vert = 2 * st.vertices;
    for (int y = 0; y < total_st_vert - 2; y += 2)
        if (st.corner[y] <= c && c < st.corner[y + 2]) return y;
    return -1;
}

// The last impulse of x (pair index) strictly left of column c, or -1.
int x_impulse_left_of(double c) {
    const int total_st_imp = 2 * st.impnum;
    int found = -1;
    for (int y = 0; y < total_st_imp; y += 2)
        if (st.impl[y] < c) found = y;
    return found;
}

bool x_impulse_at(double c) {
    for (int y = 0; y < 2 * st.impnum; y += 2)
        if (st.impl[y] == c) return true;
    return false;
}

// Whether moving h by `slide` columns carries one of its inner corners or
// impulses across a corner or an impulse of x. The end vertices of h do not
// count, nor does a corner leaving x's last segment to the right.
bool crosses_breakpoint(int slide) {
    const int total_st_vert = 2 * st.vertices;
    const int total_sl_vert = 2 * sl.vertices;
    const int total_sl_imp = 2 * sl.impnum;
    const int last_segment = total_st_vert - 4;

    for (int i = 2; i < total_sl_vert - 2; i += 2) {
        const int test_corner = sl.corner[i];
        const int old_section = x_segment_at(test_corner);
        const int new_section = x_segment_at(test_corner + slide);
        if (old_section != new_section && !(old_section == last_segment && new_section == -1))
            return true;
    }
    for (int i = 0; i < total_sl_imp; i += 2) {
        const double test_impl = sl.impl[i];
        if (x_segment_at(test_impl) != x_segment_at(test_impl + slide)) return true;
    }
    for (int i = 2; i < total_sl_vert - 2; i += 2) {
        const int test_corner = sl.corner[i];
        if (x_impulse_left_of(test_corner) != x_impulse_left_of(test_corner + slide)) return true;
    }
    for (int i = 0; i < total_sl_imp; i += 2) {
        const double test_impl = sl.impl[i];
        if (x_impulse_at(test_impl + slide)) return true;
        if (x_impulse_left_of(test_impl) != x_impulse_left_of(test_impl + slide)) return true;
    }
    return false;
}

}  // namespace

void flip_it() {
    negate_h_hi();
    hi_to_low(QV_H);
    negate_h_hi();
}

void slide_it(int slide) {
    for (int k = 0; k < sl.vertices; ++k)
        sl.corner[2 * k] = static_cast<int16_t>(sl.corner[2 * k] + slide);
    for (int k = 0; k < sl.impnum; ++k) sl.impl[2 * k] += slide;
}

void slide_it_rookie(int slide) {
    boundary = crosses_breakpoint(slide) ? 1 : 0;
    slide_it(slide);
}

std::vector<slide_point> plan_slide(const conv_bounds& bounds, int start, int nstop, float time,
                                    float time_increment) {
    std::vector<slide_point> points;
    slide_point p;
    p.n = start;
    p.t_index = 0;
    p.time = time;
    p.sum = p.v_x_v_sum = x_axis_3;
    points.push_back(p);
    int step = 1;  // the first move of a slide is always 1
    while (p.n < nstop) {
        p.breakpoint = crosses_breakpoint(step);
        slide_it(step);
        p.n += step;
        p.time += step * time_increment;
        p.t_index = p.n - 3 * (max_x / 2);
        const step_values sv = compute_step(bounds, p.n, nullptr, nullptr);
        p.sum = x_axis_3 - sv.result / c_scale;
        p.v_x_v_sum = x_axis_3 - sv.val_x_val / c_scale;
        p.has_impulse = sv.has_impulse;
        p.iisum = sv.iisum;
        step = sv.step_size;
        points.push_back(p);
    }
    slide_it(start - p.n);
    return points;
}
