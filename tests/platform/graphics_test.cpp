#include "platform/graphics/graphics.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/test_support.h"

namespace {

using fwk_test::count_colour;
using fwk_test::pixel;

class Graphics : public testing::Test {
   protected:
    void SetUp() override { reset_graphics_state(); }
};

TEST_F(Graphics, EverythingIsClippedToTheScreen) {
    setcolor(14);
    line(-1000, -50, 2000, 400);
    line(700, 10, 900, 10);
    putpixel(-1, 0, 14);
    putpixel(640, 349, 14);
    putpixel(0, 350, 14);
    setfillstyle(SOLID_FILL, 4);
    const int huge[] = {-500, -500, 1500, -500, 1500, 1500, -500, 1500};
    fillpoly(4, huge);
    EXPECT_EQ(count_colour(0, 1, 1, 638, 348, 4), 638 * 348);
    const int offscreen[] = {700, 0, 800, 0, 800, 100};
    fillpoly(3, offscreen);
    settextjustify(LEFT_TEXT, TOP_TEXT);
    outtextxy(630, 345, "Clipped text at the corner");
    outtextxy(-300, -5, "and at the other corner");
    EXPECT_EQ(getpixel(-1, -1), 0);
    EXPECT_EQ(getpixel(640, 0), 0);
}

TEST_F(Graphics, FillpolyFillsInsideAndOutlinesInTheDrawingColour) {
    setcolor(15);
    setfillstyle(SOLID_FILL, 1);
    const int box[] = {10, 20, 50, 20, 50, 40, 10, 40, 10, 20};
    fillpoly(4, box);
    EXPECT_EQ(count_colour(0, 11, 21, 49, 39, 1), 39 * 19);
    EXPECT_EQ(count_colour(0, 10, 20, 50, 20, 15), 41);
    EXPECT_EQ(count_colour(0, 10, 40, 50, 40, 15), 41);
    EXPECT_EQ(count_colour(0, 10, 20, 10, 40, 15), 21);
    EXPECT_EQ(count_colour(0, 50, 20, 50, 40, 15), 21);
    EXPECT_EQ(count_colour(0, 0, 0, 639, 349, 0), 640 * 350 - 41 * 21);
    // A triangle: the arrow heads of impulses.
    setfillstyle(SOLID_FILL, 12);
    setcolor(12);
    const int head[] = {100, 100, 103, 106, 97, 106, 100, 100};
    fillpoly(4, head);
    EXPECT_EQ(pixel(0, 100, 103), 12);
    EXPECT_EQ(count_colour(0, 97, 106, 103, 106, 12), 7);
    EXPECT_EQ(pixel(0, 97, 101), 0);
}

TEST_F(Graphics, ExclusiveOrLineDrawnTwiceVanishes) {
    setcolor(7);
    setfillstyle(SOLID_FILL, 7);
    const int back[] = {0, 0, 100, 0, 100, 100, 0, 100};
    fillpoly(4, back);
    setwritemode(XOR_PUT);
    setcolor(15);
    line(5, 5, 90, 60);
    EXPECT_EQ(pixel(0, 5, 5), 7 ^ 15);
    const int poly[] = {10, 80, 50, 90, 90, 80, 50, 70};
    drawpoly(4, poly);
    EXPECT_EQ(pixel(0, 50, 90), 7 ^ 15);
    EXPECT_EQ(pixel(0, 50, 70), 7 ^ 15);  // a shared corner is toggled once
    line(5, 5, 90, 60);
    drawpoly(4, poly);
    EXPECT_EQ(count_colour(0, 0, 0, 100, 100, 7), 101 * 101);
}

TEST_F(Graphics, LineStyles) {
    struct Case {
        int style;
        int lit;  // of 64 pixels
    } cases[] = {{SOLID_LINE, 64}, {DOTTED_LINE, 32}, {DASHED_LINE, 32}};
    for (const Case& c : cases) {
        reset_graphics_state();
        setlinestyle(c.style, 0, 1);
        setcolor(2);
        line(0, 10, 63, 10);
        EXPECT_EQ(count_colour(0, 0, 10, 63, 10, 2), c.lit) << c.style;
    }
    // Dotted and dashed differ in how they break the line.
    reset_graphics_state();
    setlinestyle(DOTTED_LINE, 0, 1);
    line(0, 0, 15, 0);
    setlinestyle(DASHED_LINE, 0, 1);
    line(0, 1, 15, 1);
    EXPECT_NE(pixel(0, 1, 0), pixel(0, 1, 1));
}

TEST_F(Graphics, PagesAreSeparate) {
    setactivepage(1);
    setfillstyle(SOLID_FILL, 5);
    const int box[] = {0, 0, 639, 0, 639, 349, 0, 349};
    fillpoly(4, box);
    EXPECT_EQ(count_colour(0, 0, 0, 639, 349, 0), 640 * 350);
    EXPECT_EQ(getpixel(300, 200), 5);
    setvisualpage(1);
    setactivepage(0);
    EXPECT_EQ(getvisualpage(), 1);
    cleardevice();
    setactivepage(1);
    cleardevice();
    EXPECT_EQ(count_colour(1, 0, 0, 639, 349, 0), 640 * 350);
}

TEST_F(Graphics, SavedImagesComeBackUnchanged) {
    for (int i = 0; i < 2000; ++i) putpixel((i * 37) % 640, (i * 91) % 350, i % 16);
    const unsigned size = imagesize(160, 105, 480, 306);
    EXPECT_EQ(size, 4u + 321u * 202u);
    std::vector<uint8_t> saved(size), before(size);
    getimage(160, 105, 480, 306, saved.data());
    before = saved;
    setfillstyle(SOLID_FILL, 1);
    const int box[] = {160, 105, 480, 105, 480, 306, 160, 306};
    fillpoly(4, box);
    putimage(160, 105, saved.data(), COPY_PUT);
    std::vector<uint8_t> after(size);
    getimage(160, 105, 480, 306, after.data());
    EXPECT_EQ(after, before);
    // Partly off the screen: the visible part only, no overrun.
    std::vector<uint8_t> corner(imagesize(630, 340, 645, 355));
    getimage(630, 340, 645, 355, corner.data());
    putimage(630, 340, corner.data(), COPY_PUT);
}

TEST_F(Graphics, TextMetricsFollowTheSize) {
    settextstyle(SMALL_FONT, HORIZ_DIR, 4);
    const int h4 = textheight("A"), w4 = textwidth("A");
    EXPECT_EQ(h4, 7);
    settextstyle(SMALL_FONT, HORIZ_DIR, 5);
    EXPECT_EQ(textheight("A"), 9);
    settextstyle(SMALL_FONT, HORIZ_DIR, 7);
    EXPECT_EQ(textheight("A"), 12);
    settextstyle(SMALL_FONT, HORIZ_DIR, 0);
    setusercharsize(2, 1, 2, 1);
    EXPECT_EQ(textheight("A"), 14);
    EXPECT_EQ(textwidth("A"), 2 * w4);
    setusercharsize(2, 3, 1, 1);
    EXPECT_EQ(textheight("A"), h4);
    EXPECT_LT(textwidth("AAA"), 3 * w4);
}

TEST_F(Graphics, TextJustification) {
    setcolor(15);
    settextstyle(SMALL_FONT, HORIZ_DIR, 4);
    settextjustify(CENTER_TEXT, CENTER_TEXT);
    outtextxy(320, 100, "HIM");
    const fwk_test::Box box = fwk_test::bounding_box(0, 280, 80, 359, 119, 15);
    EXPECT_NEAR(box.centre_x(), 320, 1.5);
    EXPECT_EQ(box.bottom - box.top + 1, 6);  // capitals; the text height adds a row
    EXPECT_NEAR(box.centre_y(), 100, 0.5);

    reset_graphics_state();
    setcolor(15);
    settextjustify(LEFT_TEXT, CENTER_TEXT);
    outtextxy(190, 100, "H");
    EXPECT_EQ(count_colour(0, 0, 0, 189, 349, 15), 0);
    EXPECT_GT(count_colour(0, 190, 97, 191, 103, 15), 0);
}

}  // namespace
