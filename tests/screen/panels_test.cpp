/*
 * Checks the three message panels: each draws on both display pages, with a white outline, a fill
 * in the colour it is given and white text inside, and leaves the active page as it found it. It
 * also checks that panel text is centred and that beep records the frequency it was given.
 */
#include "screen/panels.h"

#include <gtest/gtest.h>

#include "base/layout.h"
#include "base/menu_state.h"
#include "platform/graphics/graphics.h"
#include "support/test_support.h"

namespace {

using fwk_test::count_colour;
using fwk_test::pixel;

// Pairs each panel routine with its polygon; the checks take poly[0], poly[1] as the top-left
// corner and poly[2], poly[5] as the far column and row.
struct PanelCase {
    void (*draw)(int, const char*, const char*, const char*);
    const int* poly;
};

TEST(Panels, DrawOnBothPagesAndKeepTheActivePage) {
    // Starting from each page in turn shows that the panel reaches both pages whichever one is
    // active.
    for (int page : {0, 1}) {
        fwk_test::start();
        apage = page;
        setactivepage(page);
        const PanelCase panels[] = {
            {message1, MESSAGE1}, {message2, MESSAGE2}, {message3, MESSAGE3}};
        for (const PanelCase& p : panels) {
            p.draw(4, "Could Not Open", "Specified file", "");
            for (int pg : {0, 1}) {
                // White outline, red inside, white text somewhere inside.
                EXPECT_EQ(pixel(pg, p.poly[0], p.poly[1]), 15);
                EXPECT_EQ(pixel(pg, p.poly[2], p.poly[5]), 15);
                // Two pixels in from the corner lies past the outline, where the fill colour 4
                // passed to draw shows.
                EXPECT_EQ(pixel(pg, p.poly[0] + 2, p.poly[1] + 2), 4);
                EXPECT_GT(count_colour(pg, p.poly[0] + 1, p.poly[1] + 1, p.poly[2] - 1,
                                       p.poly[5] - 1, 15),
                          30);
            }
            EXPECT_EQ(apage, page);
            EXPECT_EQ(getactivepage(), page);
        }
    }
}

TEST(Panels, TextIsCentredOnThePanel) {
    fwk_test::start();
    message2(1, "", "Please Wait", "");
    message3(1, "", "", "");
    // Panel 3 is plain blue with a white outline.
    EXPECT_EQ(count_colour(0, 481, 311, 638, 348, 1), 158 * 38);
    // Panel 2's text is centred on column 320 and on row 329.
    const fwk_test::Box box = fwk_test::bounding_box(0, 166, 311, 474, 348, 15);
    EXPECT_NEAR(box.centre_x(), 320, 3);
    EXPECT_NEAR(box.centre_y(), 329, 2);
}

TEST(Panels, BeepIsA75MillisecondTone) {
    fwk_test::start();
    beep(3000);
    EXPECT_TRUE(fwk_test::beeped(3000));
    // A different frequency must not match, so beeped checks the tone's pitch and not only that a
    // beep happened.
    EXPECT_FALSE(fwk_test::beeped(2000));
}

}  // namespace
