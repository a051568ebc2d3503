#include "convolve/core.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

#include "function/forms.h"
#include "support/test_support.h"

namespace {

using fwk_test::Pairs;

constexpr double kDelta = 1.0 / 320;  // sample spacing on the standard screen

double t_of_sample(int j) {
    return -2.0 + j * kDelta;
}
double t_of_result(int n) {
    return -4.0 + n * kDelta;
}
int result_index(double t) {
    return static_cast<int>(std::lround((t + 4.0) * 320));
}
// The time of sample j as the sampling reaches it: -2 plus j increments of
// 2 / 640, summed one by one (not quite t_of_sample).
double sum_t(int j) {
    double t = -2.0;
    for (int i = 0; i < j; ++i) t += 2.0 / 640;
    return t;
}

const Pairs kUnitRect = {{-0.5, 0}, {-0.5, 1}, {0.5, 1}, {0.5, 0}};

class Core : public ::testing::Test {
   protected:
    void SetUp() override { fwk_test::start(); }

    // x and h as a run sees them: pixel forms current, then sampled.
    conv_bounds prepare(const Pairs& xv, const Pairs& xi, const Pairs& hv, const Pairs& hi) {
        fwk_test::set_function(st, xv, xi);
        fwk_test::set_function(sl, hv, hi);
        hi_to_low(QV_X);
        hi_to_low(QV_H);
        sample_functions();
        conv_bounds b;
        support_bounds(b);
        return b;
    }

    static std::vector<step_values> all_steps(const conv_bounds& b) {
        std::vector<step_values> out;
        for (int n = 0; n <= 4 * max_x; ++n) out.push_back(compute_step(b, n, nullptr, nullptr));
        return out;
    }
};

TEST_F(Core, SamplesFollowTheLinearPiecesExactlyWhereTheyAreContinuous) {
    // A triangle: a sample on a vertex is unambiguous, so every sample must
    // be the line through its two vertices.
    const double corners[] = {-1, 0, 0, 1, 1, 0};
    get_funct_height(3, corners, st.value);
    for (int j = 0; j <= 2 * max_x; ++j) {
        const double t = t_of_sample(j);
        const double expected = std::fabs(t) < 1 ? 1 - std::fabs(t) : 0.0;
        ASSERT_NEAR(st.value[j], expected, 1e-9) << "j = " << j;
    }
}

TEST_F(Core, JumpsAreNeverSampledOnTheEdge) {
    // Up to 0.5 at t = -1, down to -0.5 at the t of sample 640 (near 0), a
    // drop to zero after the last vertex at t = 1. A sample on a vertical edge
    // would be of the order of the edge slope, 1e6. The sample t is the sum
    // of 640 increments, so the jump is placed exactly there.
    double t640 = -2.0;
    for (int j = 0; j < 640; ++j) t640 += 2.0 / max_x;
    ASSERT_NE(t640, 0.0);  // not the value -2 + 640·Δ computed directly
    const double corners[] = {-1, 0.5, t640, 0.5, t640, -0.5, 1, -0.5};
    get_funct_height(4, corners, st.value);
    for (int j = 0; j <= 2 * max_x; ++j) {
        const double t = t_of_sample(j);
        if (std::fabs(t + 1) < 1e-9 || j == 640 || std::fabs(t - 1) < 1e-9) {
            ASSERT_LE(std::fabs(st.value[j]), 0.5 + 1e-9) << "j = " << j;
            continue;
        }
        const double expected = t < -1 ? 0 : t < 0 ? 0.5 : t < 1 ? -0.5 : 0;
        ASSERT_NEAR(st.value[j], expected, 1e-9) << "j = " << j;
    }
    // The sample on the jump belongs to the segment that ends there.
    EXPECT_EQ(st.value[640], 0.5);
}

TEST_F(Core, SamplingClearsEverythingBeyondTheGridAndOffScreenPartsCount) {
    for (int j = 0; j < 2600; ++j) st.value[j] = 7.0;
    const double corners[] = {-1.8, 0.4, -1.2, 0.4};  // wholly left of the window
    get_funct_height(2, corners, st.value);
    EXPECT_NEAR(st.value[static_cast<int>(0.5 * 320)], 0.4, 1e-12);  // t = -1.5
    for (int j = 2 * max_x + 1; j < 2600; ++j) ASSERT_EQ(st.value[j], 0.0) << "j = " << j;

    get_funct_height(0, corners, st.value);  // no vertices: nothing at all
    for (int j = 0; j < 2600; ++j) ASSERT_EQ(st.value[j], 0.0) << "j = " << j;
}

TEST_F(Core, AHundredImpulsesFitAndAreTurnedIntoSamplePositions) {
    for (int k = 0; k < 100; ++k) {
        st.impl[2 * k] = k - 50;  // pixel column
        st.impl[2 * k + 1] = 0.01 * k;
    }
    for (int i = 200; i < FWK_MAX_IMPULSES; ++i) st.impvalue[i] = -3.0;
    get_imp_height(100, st.impl, st.impvalue);
    for (int k = 0; k < 100; ++k) {
        ASSERT_EQ(st.impvalue[2 * k], max_x / 2 + k - 50);
        ASSERT_EQ(st.impvalue[2 * k + 1], 0.01 * k);
    }
    for (int i = 200; i < FWK_MAX_IMPULSES; ++i) EXPECT_EQ(st.impvalue[i], -3.0);
}

TEST_F(Core, MoreImpulsesThanTheModelAdmitsIsAnInternalError) {
    const auto end = fwk_test::ending_of([this] { get_imp_height(101, st.impl, st.impvalue); });
    ASSERT_TRUE(end.has_value());
    EXPECT_EQ(end->status, 1);
}

TEST_F(Core, RectangleWithItselfIsATriangle) {
    const conv_bounds b = prepare(kUnitRect, {}, kUnitRect, {});
    const std::vector<step_values> steps = all_steps(b);
    // The rectangle rule with one sample per column misses at most a sample
    // or two at the edges of the overlap.
    for (int n = 0; n <= 4 * max_x; ++n) {
        const double t = t_of_result(n);
        const double expected = std::fabs(t) < 1 ? 1 - std::fabs(t) : 0.0;
        ASSERT_NEAR(steps[n].result, expected, 2 * kDelta) << "t = " << t;
        ASSERT_EQ(steps[n].iisum, 0.0);
        ASSERT_FALSE(steps[n].has_impulse);
    }
    EXPECT_NEAR(steps[result_index(0)].result, 1.0, kDelta + 1e-12);
    EXPECT_LE(std::fabs(steps[result_index(-1)].result), kDelta + 1e-12);
    EXPECT_LE(std::fabs(steps[result_index(1)].result), kDelta + 1e-12);
}

TEST_F(Core, PartsOffTheScreenTakePartInTheSum) {
    // Both pulses lie wholly outside the window; their convolution peaks at
    // t = 0 with the area of the overlap, 0.6.
    const conv_bounds b = prepare({{-1.8, 0}, {-1.8, 1}, {-1.2, 1}, {-1.2, 0}}, {},
                                  {{1.2, 0}, {1.2, 1}, {1.8, 1}, {1.8, 0}}, {});
    EXPECT_NEAR(compute_step(b, result_index(0), nullptr, nullptr).result, 0.6, 2 * kDelta);
    EXPECT_NEAR(compute_step(b, result_index(0.3), nullptr, nullptr).result, 0.3, 2 * kDelta);
}

TEST_F(Core, AnImpulseSiftsTheOtherFunctionExactly) {
    // x = 0.5 δ(t - 0.25), h a triangle: y = 0.5 h(t - 0.25), all from the
    // impulse term, with no product to scale.
    const Pairs triangle = {{-1, 0}, {0, 1}, {1, 0}};
    const conv_bounds b = prepare({}, {{0.25, 0.5}}, triangle, {});
    const int p = static_cast<int>(st.impvalue[0]);
    ASSERT_EQ(p, result_index(0.25) - 2 * max_x + max_x);  // sample index of t = 0.25
    for (int n = 0; n <= 4 * max_x; ++n) {
        const step_values s = compute_step(b, n, nullptr, nullptr);
        const double u = t_of_result(n) - 0.25;
        const double expected = std::fabs(u) < 1 ? 0.5 * (1 - std::fabs(u)) : 0.0;
        ASSERT_NEAR(s.result, expected, 1e-9) << "n = " << n;
        ASSERT_EQ(s.val_x_val, 0.0);
        ASSERT_EQ(s.has_impulse, s.temp_sum != 0);
    }
    ASSERT_TRUE(scaling_pass(b, nullptr, nullptr));
    EXPECT_EQ(m_scale, 1.0);
    EXPECT_NEAR(c_scale, 0.5 / (x_axis_3 - top_3 - 4), 1e-12);
}

TEST_F(Core, AnImpulseAtTheStartOfTheOverlapCountsFromTheNextIndexOn) {
    // h rises from t = -2, so its samples are non-zero from index 1 on.
    const conv_bounds b = prepare({}, {{0.25, 0.5}}, {{-2, 0}, {-1, 1}, {0, 0}}, {});
    const int p = static_cast<int>(st.impvalue[0]);
    EXPECT_EQ(compute_step(b, p, nullptr, nullptr).result, 0.0);
    EXPECT_FALSE(compute_step(b, p, nullptr, nullptr).has_impulse);
    EXPECT_NEAR(compute_step(b, p + 1, nullptr, nullptr).result, 0.5 * sl.value[1], 1e-15);
    EXPECT_GT(sl.value[1], 0.0);
}

TEST_F(Core, TwoImpulsesMakeOneResultImpulseAtTheSumOfTheirTimes) {
    const conv_bounds b = prepare({}, {{0.25, 0.5}}, {}, {{-0.5, -0.8}});
    int found = 0;
    for (int n = 0; n <= 4 * max_x; ++n) {
        const step_values s = compute_step(b, n, nullptr, nullptr);
        ASSERT_EQ(s.result, 0.0) << "n = " << n;
        if (s.iisum != 0) {
            ++found;
            EXPECT_EQ(n, result_index(-0.25));
            EXPECT_NEAR(s.iisum, -0.4, 1e-15);
        }
    }
    EXPECT_EQ(found, 1);
    ASSERT_TRUE(scaling_pass(b, nullptr, nullptr));
    EXPECT_EQ(m_scale, 1.0);
    EXPECT_EQ(c_scale, 1.0);
}

// Pairs whose sums could overflow are refused before a run; every pair that
// is let through computes finite values at every step and finite scales.
TEST_F(Core, OnlyPairsWhoseSumsStayFiniteAreRun) {
    const double big = 1e308;
    const struct {
        const char* what;
        Pairs xi, hv, hi;
        bool finite;
    } cases[] = {
        {"no impulses", {}, kUnitRect, {}, true},
        {"one huge area over a pulse", {{0, big}}, kUnitRect, {}, true},
        {"two huge areas over one pulse", {{0, big}, {0.5, big}}, kUnitRect, {}, false},
        {"a huge area meeting an impulse of 2", {{0, big}}, {}, {{0, 2}}, false},
        {"areas whose product is huge but finite", {{0, 1e154}}, {}, {{0.25, 1e154}}, true},
        {"areas whose product overflows", {{0, 1e155}}, {}, {{0.25, 1e155}}, false},
        {"negative areas count by magnitude", {{0, -big}, {0.5, -big}}, kUnitRect, {}, false},
    };
    for (const auto& c : cases) {
        const conv_bounds b = prepare(kUnitRect, c.xi, c.hv, c.hi);
        EXPECT_EQ(sums_stay_finite(st, sl), c.finite) << c.what;
        EXPECT_EQ(sums_stay_finite(sl, st), c.finite) << c.what << ", x and h swapped";
        if (!c.finite) continue;
        for (const step_values& v : all_steps(b)) {
            ASSERT_TRUE(std::isfinite(v.result)) << c.what;
            ASSERT_TRUE(std::isfinite(v.iisum)) << c.what;
        }
        ASSERT_TRUE(scaling_pass(b, nullptr, nullptr));
        EXPECT_TRUE(std::isfinite(m_scale) && std::isfinite(c_scale)) << c.what;
    }
}

TEST_F(Core, AZeroFunctionGivesZeroEverywhereAndUnitScales) {
    const conv_bounds b = prepare({{-1, 0}, {1, 0}}, {}, kUnitRect, {});
    EXPECT_GE(b.active_range_start, b.active_range_stop - 1);  // nothing inside
    for (int n = 0; n <= 4 * max_x; ++n) {
        const step_values s = compute_step(b, n, nullptr, nullptr);
        ASSERT_EQ(s.result, 0.0);
        ASSERT_EQ(s.step_size, 5);
    }
    m_scale = c_scale = 42;
    ASSERT_TRUE(scaling_pass(b, nullptr, nullptr));
    EXPECT_EQ(m_scale, 1.0);
    EXPECT_EQ(c_scale, 1.0);
}

TEST_F(Core, StepsInsideTheActiveRangeMoveOneSampleAndOutsideFive) {
    const conv_bounds b = prepare(kUnitRect, {}, kUnitRect, {});
    // The pulse's samples are 1 from index 480 to 799: the sample times are
    // sums of increments, a hair right of -0.5 at 480 and of 0.5 at 800.
    EXPECT_EQ(b.st_far_left, 480);
    EXPECT_EQ(b.st_far_right, 799);
    EXPECT_EQ(b.sl_far_left, 480);
    EXPECT_EQ(b.sl_far_right, 799);
    EXPECT_EQ(b.active_range_start, 480 + 480 - 7);
    EXPECT_EQ(b.active_range_stop, 799 + 799 + 5);
    EXPECT_EQ(compute_step(b, b.active_range_start, nullptr, nullptr).step_size, 5);
    EXPECT_EQ(compute_step(b, b.active_range_start + 1, nullptr, nullptr).step_size, 1);
    EXPECT_EQ(compute_step(b, b.active_range_stop - 1, nullptr, nullptr).step_size, 1);
    EXPECT_EQ(compute_step(b, b.active_range_stop, nullptr, nullptr).step_size, 5);
}

TEST_F(Core, TheStepHandsOverEveryProductItSums) {
    const conv_bounds b = prepare({{-1, 0}, {0, 1}, {1, 0}}, {}, kUnitRect, {});
    struct Seen {
        std::vector<std::pair<int, double>> products;
    } seen;
    const int n = result_index(0.2);
    const step_values s = compute_step(
        b, n,
        [](void* ctx, int k, double ftemp) {
            static_cast<Seen*>(ctx)->products.push_back({k, ftemp});
        },
        &seen);
    ASSERT_FALSE(seen.products.empty());
    // Each product against the functions themselves at the sample times.
    double sum = 0, expected_sum = 0;
    for (const auto& [k, ftemp] : seen.products) {
        const double x = std::fabs(sum_t(k)) < 1 ? 1 - std::fabs(sum_t(k)) : 0.0;
        const double h = std::fabs(sum_t(n - k)) < 0.5 ? 1.0 : 0.0;
        const double expected = k < n ? x * h : 0.0;
        EXPECT_NEAR(ftemp, expected, 1e-12) << "k = " << k;
        sum += ftemp;
        expected_sum += expected;
    }
    EXPECT_EQ(s.val_x_val, sum / 320.0);  // the step's sum is of these products
    EXPECT_NEAR(s.val_x_val, expected_sum / 320.0, 1e-12);
    // y(0.2) is the area of the triangle over -0.3 ... 0.7: 0.255 + 0.455.
    EXPECT_NEAR(s.val_x_val, 0.71, 2 * kDelta);
    // From the first product that is not 0, where the last sample of h that
    // is 1 (index 799) meets x, to five past the last index the scaling pass
    // sums (k = 863, where h's index is 481).
    EXPECT_EQ(seen.products.front().first, n - 799);
    EXPECT_EQ(seen.products.back().first, n - 481 + 5);
    EXPECT_EQ(seen.products.size(), static_cast<size_t>((n - 481 + 5) - (n - 799) + 1));
}

TEST_F(Core, ScalesLeaveRoomForImpulseArrowsWhereThereAreImpulses) {
    // The pulses' own convolution peaks near 1 at t = 0; an impulse of 0.25 at
    // t = 1.9 in either function only adds a stretch of at most 0.5 far from
    // that peak, so the largest product (1) and the largest result are the
    // same in every case and only the divisors change.
    const int rows2 = x_axis_2 - top_2, rows3 = x_axis_3 - top_3;
    const Pairs impulse = {{1.9, 0.25}};
    ASSERT_TRUE(scaling_pass(prepare(kUnitRect, {}, kUnitRect, {}), nullptr, nullptr));
    EXPECT_EQ(m_scale, 1.0 / (rows2 - 4));
    const double peak = c_scale * (rows3 - 4);
    EXPECT_NEAR(peak, 1.0, kDelta + 1e-12);

    struct Case {
        bool x_imp, h_imp;
        int m_div, c_div;
    } cases[] = {{true, false, rows2 - 11, rows3 - 4},
                 {false, true, rows2 - 11, rows3 - 4},
                 {true, true, rows2 - 11, rows3 - 11}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "x impulse " << c.x_imp << ", h impulse " << c.h_imp);
        const conv_bounds b =
            prepare(kUnitRect, c.x_imp ? impulse : Pairs{}, kUnitRect, c.h_imp ? impulse : Pairs{});
        ASSERT_TRUE(scaling_pass(b, nullptr, nullptr));
        EXPECT_EQ(m_scale, 1.0 / c.m_div);
        EXPECT_NEAR(c_scale, peak / c.c_div, 1e-15);
    }
}

TEST_F(Core, TheScalingPassReportsEveryIndexAndStopsWhenTold) {
    const conv_bounds b = prepare(kUnitRect, {}, kUnitRect, {});
    struct Count {
        int calls = 0, stop_at = -1;
    } count;
    auto after = [](void* ctx) {
        auto* c = static_cast<Count*>(ctx);
        return ++c->calls != c->stop_at;
    };
    ASSERT_TRUE(scaling_pass(b, after, &count));
    EXPECT_EQ(count.calls, 4 * max_x + 1);

    m_scale = c_scale = 42;
    count = Count{0, 30};
    EXPECT_FALSE(scaling_pass(b, after, &count));
    EXPECT_EQ(count.calls, 30);
    EXPECT_EQ(m_scale, 42);  // an aborted pass sets no scale
    EXPECT_EQ(c_scale, 42);
}

}  // namespace
