#include "convolve/core.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "base/layout.h"
#include "base/menu_state.h"
#include "base/records.h"
#include "shell/fatal.h"

namespace {

// Entries of value[] and impvalue[] cleared before they are filled.
constexpr int kClearedValues = 2600;
constexpr int kClearedImpulses = 2 * FWK_RECORD_IMPULSES;
// Samples per unit of t on the standard screen: the divisor of every sample
// sum, kept fixed whatever max_x is.
constexpr double kSamplesPerUnit = 320.0;
// A sample counts as non-zero above this.
constexpr double kNonZero = 1e-10;
// Slope given to a vertical edge while sampling; the edge itself is never
// sampled, so its size does not matter.
constexpr double kVerticalSlope = 1000000.0;
// Two impulses meet when their positions differ by less than this (samples).
constexpr double kMeet = 0.5;

// The area of the last impulse of h (list order) that sits where the impulse
// of x at p meets it at result index n, or 0.
double meeting_area(int n, double p) {
    double area = 0;
    for (int q = 0; q < 2 * sl.impnum; q += 2)
        if (std::fabs(sl.impvalue[q] - n + p) < kMeet) area = sl.impvalue[q + 1];
    return area;
}

// The sample of `other` that the impulse at position p meets at index n
// (n > p). Samples past 2·max_x are 0 by construction; the guard only keeps a
// corrupted impulse position from reading outside the array.
double met_sample(const double* other, int n, double p) {
    const double j = std::trunc(n - p);
    if (!(j >= 0 && j <= 2 * max_x)) return 0.0;
    return other[static_cast<int>(j)];
}

}  // namespace

void get_funct_height(int vertices, const double* corner_hi, double* value) {
    for (int i = 0; i < kClearedValues; ++i) value[i] = 0;

    double ct_place = -2.0;
    double slope = 0;
    const double ct_increment = 2.0 / max_x;
    double left_corner_x = -10.0, left_corner_y = 0;
    double right_corner_x = corner_hi[0], right_corner_y = corner_hi[1];
    int next_corner = 2;

    for (int dt_place = 0; dt_place <= 2 * max_x; ++dt_place) {
        // Move to the segment that holds ct_place; a vertical edge is passed
        // here before any sample can fall on it.
        while (ct_place > right_corner_x && ct_place < 2.0) {
            left_corner_x = right_corner_x;
            left_corner_y = right_corner_y;
            if (next_corner < 2 * vertices) {
                right_corner_x = corner_hi[next_corner];
                right_corner_y = corner_hi[next_corner + 1];
                next_corner += 2;
            } else if (right_corner_y != 0) {
                right_corner_y = 0;  // drop to zero at the last vertex
            } else {
                right_corner_x = 10.0;  // flat zero to the right
            }
            slope = right_corner_x != left_corner_x
                        ? (right_corner_y - left_corner_y) / (right_corner_x - left_corner_x)
                        : kVerticalSlope;
        }
        value[dt_place] = (ct_place - left_corner_x) * slope + left_corner_y;
        ct_place += ct_increment;
        if (ct_place > 2.0) ct_place = 2.0;
    }
}

void get_imp_height(int impnum, const double* impl, double* impvalue) {
    for (int i = 0; i < kClearedImpulses; ++i) impvalue[i] = 0;
    if (impnum <= 0) return;
    // 100 impulses (200 values) is what the model admits and what impvalue
    // holds; only a corrupted count can get past this.
    if (impnum > FWK_RECORD_IMPULSES) qv1_crash("impl[x] > 199 in <get_imp_height>");
    for (int k = 0; k < impnum; ++k) {
        impvalue[2 * k] = max_x / 2 + impl[2 * k];
        impvalue[2 * k + 1] = impl[2 * k + 1];
    }
}

namespace {

void value_bounds(const double* value, int& left, int& right) {
    const int last = 2 * max_x;
    left = last + 1;
    for (int j = 0; j <= last; ++j)
        if (std::fabs(value[j]) > kNonZero) {
            left = j;
            break;
        }
    right = 0;
    for (int j = last; j >= 1; --j)
        if (std::fabs(value[j]) > kNonZero) {
            right = j;
            break;
        }
}

void widen_by_impulses(const fwk_function& f, int left_value, int right_value, int& left,
                       int& right) {
    if (f.impnum > 0) {
        // The impulse list is in t order: first and last are the extremes.
        right = std::max(static_cast<int>(std::trunc(f.impvalue[2 * f.impnum - 2])), right_value);
        left = std::min(static_cast<int>(std::trunc(f.impvalue[0])), left_value);
    } else {
        right = right_value;
        left = left_value;
    }
}

}  // namespace

void support_bounds(conv_bounds& b) {
    value_bounds(st.value, b.st_far_left_value, b.st_far_right_value);
    value_bounds(sl.value, b.sl_far_left_value, b.sl_far_right_value);
    widen_by_impulses(st, b.st_far_left_value, b.st_far_right_value, b.st_far_left, b.st_far_right);
    widen_by_impulses(sl, b.sl_far_left_value, b.sl_far_right_value, b.sl_far_left, b.sl_far_right);
    b.st_imp_stop = 2 * st.impnum;
    b.sl_imp_stop = 2 * sl.impnum;
    b.active_range_start = b.st_far_left + b.sl_far_left - 7;
    b.active_range_stop = b.st_far_right + b.sl_far_right + 5;
}

int sum_kmin(const conv_bounds& b, int n) {
    return std::max(b.st_far_left_value, n - b.sl_far_right_value);
}

int sum_kmax(const conv_bounds& b, int n) {
    return std::min({n, b.st_far_right_value, n - b.sl_far_left_value});
}

bool scaling_pass(const conv_bounds& b, bool (*after_index)(void* ctx), void* ctx) {
    const bool impulses = st.impnum > 0 || sl.impnum > 0;
    double largest_mult_pt = 0, largest_conv_pt = 0;
    const double* x = st.value;
    const double* h = sl.value;

    for (int n = 0; n <= 4 * max_x; ++n) {
        double sum = 0;
        const int kmax = sum_kmax(b, n);
        for (int k = sum_kmin(b, n); k < kmax; ++k) {
            const double temp = h[n - k] * x[k];
            sum += temp;
            const double ktemp = std::fabs(temp);
            if (ktemp > largest_mult_pt) largest_mult_pt = ktemp;
        }
        if (impulses) {
            double sum1 = sum / kSamplesPerUnit;
            for (int k = 0; k < b.st_imp_stop; k += 2)
                if (n > st.impvalue[k])
                    sum1 += st.impvalue[k + 1] * met_sample(h, n, st.impvalue[k]);
            for (int k = 0; k < b.sl_imp_stop; k += 2)
                if (n > sl.impvalue[k])
                    sum1 += sl.impvalue[k + 1] * met_sample(x, n, sl.impvalue[k]);
            if (std::fabs(sum1) > largest_conv_pt) largest_conv_pt = std::fabs(sum1);
        } else if (std::fabs(sum) > largest_conv_pt) {
            largest_conv_pt = std::fabs(sum);
        }
        if (after_index && !after_index(ctx)) return false;
    }
    if (!impulses) largest_conv_pt /= kSamplesPerUnit;

    // Room above the largest value: 4 pixels, or 11 where impulse arrows and
    // their labels must fit.
    const bool st_imp = st.impnum > 0, sl_imp = sl.impnum > 0;
    const int mult_margin = st_imp || sl_imp ? 11 : 4;
    const int conv_margin = st_imp && sl_imp ? 11 : 4;
    m_scale = largest_mult_pt / (x_axis_2 - top_2 - mult_margin);
    c_scale = largest_conv_pt / (x_axis_3 - top_3 - conv_margin);
    if (m_scale == 0) m_scale = 1.0;
    if (c_scale == 0) c_scale = 1.0;
    return true;
}

step_values compute_step(const conv_bounds& b, int n,
                         void (*product)(void* ctx, int k, double ftemp), void* ctx,
                         void (*impulse)(void* ctx, qv_enum2 of, int k, double test1,
                                         double test2)) {
    step_values s{0, 0, 0, 0, false, 5};
    if (!(b.active_range_start < n && n < b.active_range_stop)) return s;

    // The step runs five samples past the scaling pass's bound, so the
    // products drawn reach the edge of the overlap.
    const int kstop = std::min(sum_kmax(b, n) + 5, 2 * max_x);
    double val_x_val = 0;
    for (int k = sum_kmin(b, n); k < kstop; ++k) {
        const double ftemp = k < n ? sl.value[n - k] * st.value[k] : 0.0;
        val_x_val += ftemp;
        if (product) product(ctx, k, ftemp);
    }
    val_x_val /= kSamplesPerUnit;

    double temp_sum = 0, iisum = 0;
    for (int k = 0; k < b.st_imp_stop; k += 2) {
        const double p = st.impvalue[k];
        if (!(n > p)) continue;
        const double test1 = met_sample(sl.value, n, p);
        if (test1 != 0) temp_sum += st.impvalue[k + 1] * test1;
        const double test2 = meeting_area(n, p);
        if (test2 != 0) iisum += st.impvalue[k + 1] * test2;
        if (impulse) impulse(ctx, QV_X, k, test1, test2);
    }
    for (int k = 0; k < b.sl_imp_stop; k += 2) {
        const double q = sl.impvalue[k];
        if (!(n > q)) continue;
        const double test1 = met_sample(st.value, n, q);
        if (test1 != 0) temp_sum += sl.impvalue[k + 1] * test1;
        if (impulse) impulse(ctx, QV_H, k, test1, 0.0);
    }

    s.val_x_val = val_x_val;
    s.temp_sum = temp_sum;
    s.iisum = iisum;
    s.result = temp_sum + val_x_val;
    s.has_impulse = temp_sum != 0;
    s.step_size = 1;
    return s;
}

bool sums_stay_finite(const fwk_function& x, const fwk_function& h) {
    const auto area_sum = [](const fwk_function& f) {
        double sum = 0;
        for (int k = 0; k < f.impnum; ++k) sum += std::fabs(f.impl_hi[2 * k + 1]);
        return sum;
    };
    const double a = area_sum(x), b = area_sum(h);
    const double curve = (2.0 * max_x + 1) / 320.0;
    // A little below the largest double: room for the rounding of sums taken
    // in another order than these bounds.
    const double limit = std::numeric_limits<double>::max() / (1 + 1e-9);
    return a + b + curve < limit && a * b < limit;
}

void sample_functions() {
    get_funct_height(st.vertices, st.corner_hi, st.value);
    get_imp_height(st.impnum, st.impl, st.impvalue);
    get_funct_height(sl.vertices, sl.corner_hi, sl.value);
    get_imp_height(sl.impnum, sl.impl, sl.impvalue);
}
