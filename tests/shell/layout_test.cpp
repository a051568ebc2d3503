/*
 * Pins the output of compute_layout for the screen size reported by getmaxx and getmaxy: the rows
 * of the three stacked windows and their axes, plus the corners of each named rectangle. Every
 * table row pairs a name, the live global and the expected number, so a failure names the global
 * that moved. Each polygon is read as a closed outline of five points whose last point repeats the
 * first.
 */
#include "base/layout.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/graphics/graphics.h"

namespace {

// The name is printed with any mismatch.
struct NamedValue {
    const char* name;
    int actual;
    int expected;
};

// poly points at ten ints, the four corners in table order followed by the first corner again.
struct NamedPolygon {
    const char* name;
    const int* poly;
    std::vector<int> corners;  // top-left, top-right, bottom-right, bottom-left
};

TEST(Layout, ValuesOnTheEgaScreen) {
    compute_layout(getmaxx(), getmaxy());
    // Windows span 100 rows and start view_height = 104 rows apart: 0–99, 104–203, 208–307. Each x
    // axis lies 51 rows below its window's top: 51, 155, 259.
    const NamedValue values[] = {
        {"max_x", max_x, 640},      {"max_y", max_y, 349},       {"view_height", view_height, 104},
        {"top_1", top_1, 0},        {"bot_1", bot_1, 99},        {"top_2", top_2, 104},
        {"bot_2", bot_2, 203},      {"top_3", top_3, 208},       {"bot_3", bot_3, 307},
        {"x_axis_1", x_axis_1, 51}, {"x_axis_2", x_axis_2, 155}, {"x_axis_3", x_axis_3, 259},
        {"y_axis", y_axis, 320},    {"T_SIZE", T_SIZE, 4},
    };
    for (const NamedValue& v : values) EXPECT_EQ(v.actual, v.expected) << v.name;
}

TEST(Layout, PolygonsOnTheEgaScreen) {
    compute_layout(getmaxx(), getmaxy());
    // For example, SQUARE_2 is SQUARE_1 moved down by 104, and SQUARE_2L2 is SQUARE_1L2 moved down
    // by 104 with one row less height.
    const NamedPolygon polygons[] = {
        {"SQUARE_1", SQUARE_1, {0, 0, 640, 0, 640, 99, 0, 99}},
        {"SQUARE_2", SQUARE_2, {0, 104, 640, 104, 640, 203, 0, 203}},
        {"SQUARE_3", SQUARE_3, {0, 208, 640, 208, 640, 307, 0, 307}},
        {"SQUARE_1L", SQUARE_1L, {2, 1, 85, 1, 85, 22, 2, 22}},
        {"SQUARE_2L", SQUARE_2L, {2, 106, 85, 106, 85, 124, 2, 124}},
        {"SQUARE_3L", SQUARE_3L, {2, 210, 85, 210, 85, 231, 2, 231}},
        {"SQUARE_1LB", SQUARE_1LB, {3, 2, 86, 2, 86, 22, 3, 22}},
        {"SQUARE_2LB", SQUARE_2LB, {3, 107, 86, 107, 86, 124, 3, 124}},
        {"SQUARE_3LB", SQUARE_3LB, {3, 211, 86, 211, 86, 231, 3, 231}},
        {"SQUARE_1L2", SQUARE_1L2, {210, 41, 430, 41, 430, 62, 210, 62}},
        {"SQUARE_2L2", SQUARE_2L2, {210, 145, 430, 145, 430, 165, 210, 165}},
        {"SQUARE_4L", SQUARE_4L, {328, 339, 367, 339, 367, 347, 328, 347}},
        {"SQUARE_CURSOR", SQUARE_CURSOR, {0, 0, 8, 0, 8, 8, 0, 8}},
        {"MENU_BOX", MENU_BOX, {160, 105, 480, 105, 480, 306, 160, 306}},
        {"MENU_BOX_BETWEEN", MENU_BOX_BETWEEN, {159, 202, 481, 202, 481, 208, 159, 208}},
        {"MESSAGE1", MESSAGE1, {0, 310, 160, 310, 160, 349, 0, 349}},
        {"MESSAGE2", MESSAGE2, {165, 310, 475, 310, 475, 349, 165, 349}},
        {"MESSAGE3", MESSAGE3, {480, 310, 639, 310, 639, 349, 480, 349}},
    };
    for (const NamedPolygon& p : polygons) {
        // Only the first eight ints are compared with the table; the closing pair is checked
        // below.
        for (int i = 0; i < 8; ++i) EXPECT_EQ(p.poly[i], p.corners[i]) << p.name << "[" << i << "]";
        // The fifth point closes the outline.
        EXPECT_EQ(p.poly[8], p.poly[0]) << p.name;
        EXPECT_EQ(p.poly[9], p.poly[1]) << p.name;
    }
}

}  // namespace
