#include "screen/definition.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "base/layout.h"
#include "base/menu_state.h"
#include "platform/graphics/graphics.h"
#include "support/test_support.h"

namespace {

using fwk_test::pixel;

// Where the integral sign's pixels land for the menus' panel.
std::set<std::pair<int, int>> integral_pixels() {
    const int xs[] = {7,  8,  10, 11, 1,  2,  3,  6,  9,  12, 7,  8,  10, 11, 8,
                      9,  8,  9,  10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10,
                      11, 12, 11, 12, 7,  8,  10, 11, 6,  9,  12, 7,  8,  10, 11};
    const int ys[] = {1,  1,  1,  1,  2,  2,  2,  2,  2,  2,  3,  3,  3,  3,  6,
                      6,  7,  7,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 17, 18,
                      18, 18, 19, 19, 22, 22, 22, 22, 23, 23, 23, 24, 24, 24, 24};
    std::set<std::pair<int, int>> out;
    for (size_t i = 0; i < sizeof xs / sizeof xs[0]; ++i) out.insert({325 + xs[i], 347 - ys[i]});
    return out;
}

TEST(Definition, IntegralSignSitsInTheFormulasGap) {
    for (int axis : {0, 1}) {
        fwk_test::start(axis ? std::vector<std::string>{"-hf"} : std::vector<std::string>{});
        show_definition(DEF_MENUS);
        const auto expected = integral_pixels();
        for (int page : {0, 1}) {
            // Between the formula's halves (with a free column on each side)
            // the only white pixels are the integral sign's own.
            std::set<std::pair<int, int>> white;
            for (int y = 320; y <= 348; ++y)
                for (int x = 325; x <= 338; ++x)
                    if (pixel(page, x, y) == 15) white.insert({x, y});
            EXPECT_EQ(white, expected) << "axis " << axis << " page " << page;
            // The formula's text is on both sides of the gap.
            int left_text = 0, right_text = 0;
            for (int y = 328; y <= 340; ++y) {
                for (int x = 260; x < 325; ++x) left_text += pixel(page, x, y) == 15;
                for (int x = 339; x < 400; ++x) right_text += pixel(page, x, y) == 15;
            }
            EXPECT_GT(left_text, 20);
            EXPECT_GT(right_text, 20);
        }
    }
}

TEST(Definition, DrawnOnlyWhenNotAlreadyShown) {
    fwk_test::start();
    show_definition(DEF_MENUS);
    EXPECT_EQ(def_on_screen, 0);
    putpixel(200, 320, 4);
    show_definition(DEF_MENUS);  // already on screen: nothing is drawn
    EXPECT_EQ(pixel(0, 200, 320), 4);
    def_on_screen = -1;  // another screen wrote into the panel
    show_definition(DEF_MENUS);
    EXPECT_EQ(pixel(0, 200, 320), 1);
    EXPECT_EQ(def_on_screen, 0);
}

TEST(Definition, RunVariantsAndUnknownFlags) {
    fwk_test::start();
    show_definition(DEF_RUN_WITH_VALUE);
    EXPECT_EQ(def_on_screen, 1);
    // The "Currently" line sits on row max_y - 8, the integral's base is max_y - 12.
    int currently = 0;
    for (int x = 166; x < 320; ++x) currently += pixel(1, x, max_y - 8) == 15;
    EXPECT_GT(currently, 0);
    EXPECT_EQ(pixel(0, 325 + 10, max_y - 12 - 10), 15);

    show_definition(DEF_RUN);
    currently = 0;
    for (int y = max_y - 12; y < max_y; ++y)
        for (int x = 166; x < 320; ++x) currently += pixel(0, x, y) == 15;
    EXPECT_EQ(currently, 0);

    putpixel(200, 320, 4);
    show_definition(static_cast<definition_form>(3));
    EXPECT_EQ(pixel(0, 200, 320), 4);
    EXPECT_EQ(def_on_screen, 1);
}

}  // namespace
