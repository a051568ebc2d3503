// The arithmetic of the convolution run: sampling the two functions, the
// support bounds that keep every sum to the overlapping non-zero samples, the
// scaling pass that sets m_scale and c_scale, and the values of one slide step.
//
// Grids (max_x = 640 on the standard screen):
//   sample index j = 0 … 2·max_x   t_j = -2 + j·(2/max_x)   st.value[j], sl.value[j]
//   result index n = 0 … 4·max_x   t_n = -4 + n·(2/max_x)
//   impulse position p = impl[2k] + max_x/2 (a whole number, in sample units)
// For a result index n, sample k of x pairs with sample n - k of h.
//
// Every sample sum is divided by 320.0, the samples per unit of t on the
// standard screen; it is deliberately a constant, not 0.5·max_x. Impulse terms
// are exact (sifting) and are not divided.
//
// The caller keeps the slide position n as an int and the horizontal variable
// `time` as a 32-bit float (time += step_size · time_increment in float), so the
// labels it prints accumulate rounding exactly as the run always has; nothing
// here depends on `time`.
#pragma once

#include "base/layout.h"
#include "base/menu_state.h"
#include "base/records.h"

// Fills value[0 … 2·max_x] with the samples of the piecewise-linear function
// whose (t, value) vertex pairs are corner_hi[0 … 2·vertices - 1]; every other
// entry of value[0 … 2599] is set to 0. Zero before the first vertex (and at
// it), a vertical drop to zero after the last, and a sample exactly on a vertex
// takes the segment that ends there. The t of the samples is accumulated by
// repeated addition. value needs room for 2600 doubles.
void get_funct_height(int vertices, const double* corner_hi, double* value);

// Fills impvalue with (sample position, area) pairs from the pixel-form
// impulses impl (column, area) of one record; impl must be current (hi_to_low
// has run since the impulses last changed). Clears impvalue[0 … 199] first.
// Room is made for FWK_RECORD_IMPULSES impulses, all a record admits; more is
// an internal error through qv1_crash.
void get_imp_height(int impnum, const double* impl, double* impvalue);

// True when no sum of a run of x with h can overflow. Function values lie
// within -1 and 1, so with A and B the sums of the magnitudes of x's and h's
// impulse areas, a product or a value of y is at most (2·max_x + 1)/320 + A
// + B and an impulse of y at most A·B. Finite areas can still add up past
// the largest double (two areas of 1e308): such a pair is refused before a
// run, so "inf" is never drawn or written.
bool sums_stay_finite(const fwk_function& x, const fwk_function& h);

// Samples both records for a run, x first: get_funct_height and then
// get_imp_height for st, the same for sl.
void sample_functions();

// Support bounds of the two sampled functions, and the active range of the
// slide. Indices are sample indices (j) or, for the active range, result
// indices (n).
struct conv_bounds {
    // First and last sample index whose magnitude exceeds 1e-10; with no such
    // sample, left = 2·max_x + 1 and right = 0 (an empty range).
    int st_far_left_value, st_far_right_value;
    int sl_far_left_value, sl_far_right_value;
    // The same widened to the first and last impulse.
    int st_far_left, st_far_right;
    int sl_far_left, sl_far_right;
    // 2·impnum: loop bounds over the impulse pairs.
    int st_imp_stop, sl_imp_stop;
    // Result indices strictly between these two are computed by a slide step:
    // st_far_left + sl_far_left - 7 and st_far_right + sl_far_right + 5.
    int active_range_start, active_range_stop;
};

// Computes every field of b from st.value, sl.value, st.impvalue, sl.impvalue
// and the impulse counts (get_funct_height and get_imp_height have run for
// both records).
void support_bounds(conv_bounds& b);

// The function-times-function part at result index n sums k with
// sum_kmin(b, n) <= k < sum_kmax(b, n):
//   kmin = max(st_far_left_value, n - sl_far_right_value)
//   kmax = min(n, st_far_right_value, n - sl_far_left_value)   (exclusive)
int sum_kmin(const conv_bounds& b, int n);
int sum_kmax(const conv_bounds& b, int n);

// The scaling pass over n = 0 … 4·max_x: finds the largest product magnitude
// and the largest result-curve magnitude and, on completion, sets m_scale and
// c_scale (divisors 4 or 11 pixels short of the window heights, depending on
// which functions have impulses; a scale of exactly 0 becomes 1.0).
// after_index(ctx) is called after every result index (the run draws its
// progress bar every 10th and polls Escape there); when it returns false the
// pass stops at once, the scales are left as they were and scaling_pass
// returns false. after_index may be null. Returns true when the pass completed.
bool scaling_pass(const conv_bounds& b, bool (*after_index)(void* ctx), void* ctx);

// What one slide step at result index n computes.
struct step_values {
    double val_x_val;  // function-times-function part (already / 320.0)
    double temp_sum;   // impulse-times-function part
    double iisum;      // area of the result impulse at n (impulse times impulse)
    double result;     // the curve value: temp_sum + val_x_val
    bool has_impulse;  // temp_sum != 0: the step has impulse terms
    int step_size;     // how far the next step moves: 1 inside the active range, 5 outside
};

// The values of one slide step at result index n. Inside the active range
// (active_range_start < n < active_range_stop) it forms every product
// ftemp = sl.value[n - k] · st.value[k] (0 once k >= n) for
// sum_kmin(b, n) <= k < min(sum_kmax(b, n) + 5, 2·max_x) and calls
// product(ctx, k, ftemp) for each as it is formed (product may be null), then
// the impulse terms of x, then of h, calling impulse (if not null) for every
// impulse that the step has reached (n > its position): of is QV_X or QV_H,
// k the index of its pair, test1 the sample of the other function it meets,
// test2 the area of the impulse of h meeting an impulse of x (else 0).
// Outside the active range everything is 0, nothing is called and step_size
// is 5.
step_values compute_step(const conv_bounds& b, int n,
                         void (*product)(void* ctx, int k, double ftemp), void* ctx,
                         void (*impulse)(void* ctx, qv_enum2 of, int k, double test1,
                                         double test2) = nullptr);
