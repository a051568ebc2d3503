/*
 * Tests the shape builders, which turn a few parameters into a shape_lists: a flat list of (t,
 * value) corners running from t = -2 to the right end, plus a separate list of (position, area)
 * impulses. CornerShapes compares the corners of each piecewise-linear builder with a table, entry
 * by entry, including zero, negative and swapped parameters. Exponential and Sinc check sampled
 * curves at chosen indices, and they check that times never go backwards.
 * ExponentialNeverOutgrowsARecord bounds the vertex count by FWK_RECORD_VERTICES, and the last
 * test copies results into st and sl with store_shape. Each test calls fwk_test::start first.
 */
#include "shapes/builders.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "support/test_support.h"

namespace {

// One table row: a label printed on failure, the builder's result and the flat (t, value) list it
// must equal.
struct CornerCase {
    const char* what;
    shape_lists got;
    std::vector<double> corners;
};

TEST(Builders, CornerShapes) {
    fwk_test::start();
    // Worked example: rectangle_shape(0.5, 0.4, 0.7) has its centre at 0.5 and its width at 0.4,
    // so its edges fall at 0.5 ± 0.2 = 0.3 and 0.7 with height 0.7; a width of 0 collapses both
    // edges onto 0.5. For step_shape the sign of A2 picks the direction: positive rises after A3,
    // while zero or negative falls. A ramp with swapped ends gives the same list, so the ends are
    // ordered by time and keep their own values.
    const CornerCase cases[] = {
        {"rectangle defaults",
         rectangle_shape(0.5, 0.4, 0.7),
         {-2, 0, 0.3, 0, 0.3, 0.7, 0.7, 0.7, 0.7, 0, 2, 0}},
        {"rectangle of width 0",
         rectangle_shape(0.5, 0, 0.7),
         {-2, 0, 0.5, 0, 0.5, 0.7, 0.5, 0.7, 0.5, 0, 2, 0}},
        {"rectangle of negative width: the same pulse",
         rectangle_shape(0.5, -0.4, 0.7),
         {-2, 0, 0.3, 0, 0.3, 0.7, 0.7, 0.7, 0.7, 0, 2, 0}},
        {"rectangle below the axis",
         rectangle_shape(0, 1, -0.5),
         {-2, 0, -0.5, 0, -0.5, -0.5, 0.5, -0.5, 0.5, 0, 2, 0}},
        {"triangle defaults",
         triangle_shape(0.5, 0.4, 0.7),
         {-2, 0, 0.3, 0, 0.5, 0.7, 0.7, 0, 2, 0}},
        {"triangle of negative width",
         triangle_shape(0.5, -0.4, 0.7),
         {-2, 0, 0.3, 0, 0.5, 0.7, 0.7, 0, 2, 0}},
        {"step defaults: rising", step_shape(0.5, 1, 0.3), {-2, 0, 0.3, 0, 0.3, 0.5, 2, 0.5}},
        {"step A1 = -0.5, A2 = 1", step_shape(-0.5, 1, 0.3), {-2, 0, 0.3, 0, 0.3, -0.5, 2, -0.5}},
        {"step A1 = -0.5, A2 = 0: falling",
         step_shape(-0.5, 0, 0.3),
         {-2, -0.5, 0.3, -0.5, 0.3, 0, 2, 0}},
        {"step A2 = -3: falling", step_shape(0.5, -3, 0.3), {-2, 0.5, 0.3, 0.5, 0.3, 0, 2, 0}},
        {"ramp defaults",
         ramp_shape(0.2, 0.6, -0.5, 0.5),
         {-2, 0, 0.2, 0, 0.2, -0.5, 0.6, 0.5, 0.6, 0, 2, 0}},
        {"ramp with its ends swapped",
         ramp_shape(0.6, 0.2, 0.5, -0.5),
         {-2, 0, 0.2, 0, 0.2, -0.5, 0.6, 0.5, 0.6, 0, 2, 0}},
        {"ramp with equal ends",
         ramp_shape(0.4, 0.4, -0.5, 0.5),
         {-2, 0, 0.4, 0, 0.4, -0.5, 0.4, 0.5, 0.4, 0, 2, 0}},
    };
    for (const CornerCase& c : cases) {
        // The size check is an ASSERT so that the loop below never indexes past the end of
        // got.corners.
        ASSERT_EQ(c.got.corners.size(), c.corners.size()) << c.what;
        for (size_t i = 0; i < c.corners.size(); ++i)
            EXPECT_DOUBLE_EQ(c.got.corners[i], c.corners[i]) << c.what << " entry " << i;
        // None of these builders adds an impulse.
        EXPECT_TRUE(c.got.impulses.empty()) << c.what;
    }
    // An impulse has no corners, only its (position, area) pair.
    const shape_lists imp = impulse_shape(0.2, 3);
    EXPECT_EQ(imp.vertices(), 0);
    EXPECT_EQ(imp.impulses, (std::vector<double>{0.2, 3}));
}

// Each vertex takes two entries, so vertex k's time sits at index 2k. The test is written as a
// negated >= so that a NaN time counts as out of order.
bool in_t_order(const shape_lists& s) {
    for (int k = 1; k < s.vertices(); ++k)
        if (!(s.corners[2 * k] >= s.corners[2 * k - 2])) return false;
    return true;
}

TEST(Builders, Exponential) {
    fwk_test::start();
    // Defaults: right-sided from 0, 640 samples after (-2, 0) and (0, 0).
    shape_lists s = exponential_shape(1, -2, 0, 1, 0);
    // 642 = the (-2, 0) start + the (0, 0) corner before the jump + 640 samples spaced 1/320 apart
    // from 0.
    ASSERT_EQ(s.vertices(), 642);
    EXPECT_EQ(std::vector<double>(s.corners.begin(), s.corners.begin() + 6),
              (std::vector<double>{-2, 0, 0, 0, 0, 1}));
    // The last sample lies one step short of 2: 2 - 1/320 = 1.996875. Its value is exp(-2 t)
    // because A1 = 1 and A2 = -2.
    EXPECT_NEAR(s.corners[2 * 641], 1.996875, 1e-9);
    EXPECT_NEAR(s.corners[2 * 641 + 1], std::exp(-2 * 1.996875), 1e-9);
    EXPECT_TRUE(in_t_order(s));

    // Left-sided, rising to 0.5 at 0: 640 samples up to the jump (the summed
    // one a hair right of 0 is left out), the exact vertex, the drop, the end.
    s = exponential_shape(0.5, 2, 0, -1, 0);
    ASSERT_EQ(s.vertices(), 643);
    // The first vertex sits at t = -2, where 0.5·exp(2·(-2)) = 0.5·e^-4.
    EXPECT_NEAR(s.corners[0 + 1], 0.5 * std::exp(-4), 1e-12);
    const std::vector<double> tail(s.corners.end() - 6, s.corners.end());
    EXPECT_EQ(tail, (std::vector<double>{0, 0.5, 0, 0, 2, 0}));
    EXPECT_TRUE(in_t_order(s));

    // The jump on the pixel grid; A4 = 0 is left-sided.
    s = exponential_shape(1, -2, 0, 1, 0.37);
    // A jump at 0.37 lands on the 1/320 grid: 0.37 × 320 = 118.4, and 118/320 = 0.36875.
    EXPECT_DOUBLE_EQ(s.corners[2], 0.36875);
    s = exponential_shape(0.5, 2, 0, 0, 0.5);
    // With A4 = 0 the curve ends with the jump at 0.5 and then the closing vertex at t = 2.
    EXPECT_EQ(s.corners[s.corners.size() - 2], 2.0);
    EXPECT_DOUBLE_EQ(s.corners[s.corners.size() - 4], 0.5);
    EXPECT_TRUE(in_t_order(s));
    for (double q : {-1.5, -0.3, 0.1, 0.77, 1.9})
        EXPECT_TRUE(in_t_order(exponential_shape(0.5, 1, 0, -1, q))) << q;
}

// Jumps far outside -2 ... 2, infinite jumps and a NaN jump must not produce more vertices than a
// record holds.
TEST(Builders, ExponentialNeverOutgrowsARecord) {
    fwk_test::start();
    constexpr double kInf = std::numeric_limits<double>::infinity();
    const struct {
        double a4, a5;
    } cases[] = {{1, -2.5}, {1, -1e9}, {1, -kInf}, {-1, 2.5}, {-1, 1e9}, {-1, kInf}, {1, NAN}};
    for (const auto& c : cases) {
        const shape_lists s = exponential_shape(0.5, -1, 0, c.a4, c.a5);
        EXPECT_LE(s.vertices(), FWK_RECORD_VERTICES) << c.a4 << " " << c.a5;
        // Whatever is cut, the jump itself lies outside -2 ... 2 (or is not
        // a number) and stays in the list for the checks to refuse.
        const double jump = c.a4 > 0 ? s.corners[2] : s.corners[s.corners.size() - 4];
        // The negated range test also passes when the jump is NaN.
        EXPECT_FALSE(jump >= -2 && jump <= 2) << c.a4 << " " << c.a5;
    }
    // From -2 a right-sided curve still fits whole: 1282 vertices.
    EXPECT_EQ(exponential_shape(1, -2, 0, 1, -2).vertices(), 1282);
}

TEST(Builders, Sinc) {
    fwk_test::start();
    // The sinc is sampled at 1280 points from -2 in steps of 1/320, with height A1 = 0.75, centre
    // A2 = 0.1 and width A3 = 0.1.
    const shape_lists s = sinc_shape(0.75, 0.1, 0.1);
    ASSERT_EQ(s.vertices(), 1280);
    EXPECT_DOUBLE_EQ(s.corners[0], -2);
    EXPECT_NEAR(s.corners[2 * 1279], 1.996875, 1e-9);
    // t = 0.1 is sample 672.
    EXPECT_NEAR(s.corners[2 * 672], 0.1, 1e-12);
    EXPECT_NEAR(s.corners[2 * 672 + 1], 0.75, 1e-9);
    // With pi taken as 3.14159 the first zeros lie near 0 and 0.2.
    EXPECT_NEAR(s.corners[2 * 640 + 1], 0, 1e-5);
    // Sample 704 lies at -2 + 704/320 = 0.2, one width right of the centre.
    EXPECT_NEAR(s.corners[2 * 704 + 1], 0, 1e-5);

    const shape_lists mirrored = sinc_shape(0.75, 0.1, -0.1);
    // sin(πy)/(πy) is even in y, so negating A3 gives the same list.
    EXPECT_EQ(mirrored.corners, s.corners);

    // A3 = 0 divides by zero: values that are not numbers, for the checks.
    const shape_lists flat = sinc_shape(0.75, 0.1, 0);
    EXPECT_TRUE(std::isnan(flat.corners[1]));
}

TEST(Builders, StoreShapeFillsTheRecord) {
    fwk_test::start();
    // A rectangle has 6 vertices; corner_hi[2] is vertex 1's time, the left edge at 0.3.
    store_shape(st, rectangle_shape(0.5, 0.4, 0.7));
    EXPECT_EQ(st.vertices, 6);
    EXPECT_EQ(st.impnum, 0);
    EXPECT_EQ(st.defined, 1);
    EXPECT_DOUBLE_EQ(st.corner_hi[2], 0.3);
    // A second store into a different record: zero vertices and one impulse, read back as its
    // pair.
    store_shape(sl, impulse_shape(-0.4, 50));
    EXPECT_EQ(sl.vertices, 0);
    EXPECT_EQ(sl.impnum, 1);
    EXPECT_EQ(fwk_test::impulse_list(sl), (std::vector<double>{-0.4, 50}));
}

}  // namespace
