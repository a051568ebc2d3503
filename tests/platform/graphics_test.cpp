#include "platform/graphics/graphics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "support/test_support.h"

namespace {

using fwk_test::count_colour;
using fwk_test::pixel;

class Graphics : public testing::Test {
   protected:
    void SetUp() override { reset_graphics_state(); }
};

// The whole of page 0, row by row.
std::vector<int> page_zero() {
    std::vector<int> p;
    for (int y = 0; y < 350; ++y)
        for (int x = 0; x < 640; ++x) p.push_back(pixel(0, x, y));
    return p;
}

// Text drawn across an edge of the screen at (x, y) must leave exactly the
// pixels of the same text drawn well inside the screen, moved to (x, y) and
// cut at the edges: no more, no fewer, nothing wrapped to another row.
void expect_text_cut_at_the_edges(int x, int y, const char* text) {
    constexpr int kInsideX = 200, kInsideY = 150;
    reset_graphics_state();
    setcolor(14);
    outtextxy(kInsideX, kInsideY, text);
    const std::vector<int> inside = page_zero();
    // The reference itself touches no edge, so nothing of it was cut.
    ASSERT_EQ(count_colour(0, 0, 0, 639, 0, 14) + count_colour(0, 0, 349, 639, 349, 14) +
                  count_colour(0, 0, 0, 0, 349, 14) + count_colour(0, 639, 0, 639, 349, 14),
              0);
    reset_graphics_state();
    setcolor(14);
    outtextxy(x, y, text);
    int wrong = 0, lit = 0;
    for (int py = 0; py < 350; ++py) {
        for (int px = 0; px < 640; ++px) {
            const int rx = px - x + kInsideX, ry = py - y + kInsideY;
            const bool mapped = rx >= 0 && rx < 640 && ry >= 0 && ry < 350;
            const int expected = mapped ? inside[static_cast<size_t>(ry * 640 + rx)] : 0;
            wrong += pixel(0, px, py) != expected;
            lit += pixel(0, px, py) == 14;
        }
    }
    EXPECT_EQ(wrong, 0) << text << " at " << x << ", " << y;
    EXPECT_GT(lit, 0) << text << " at " << x << ", " << y;  // the part on the screen is drawn
}

TEST_F(Graphics, EverythingIsClippedToTheScreen) {
    // Wholly off the screen: nothing changes, nothing wraps round.
    setcolor(14);
    setfillstyle(SOLID_FILL, 4);
    line(700, 10, 900, 10);
    line(-50, -1, 700, -1);
    putpixel(-1, 0, 14);
    putpixel(640, 349, 14);
    putpixel(0, 350, 14);
    const int offscreen[] = {700, 0, 800, 0, 800, 100};
    fillpoly(3, offscreen);
    settextjustify(LEFT_TEXT, TOP_TEXT);
    outtextxy(-300, 100, "left of the screen");
    outtextxy(100, 360, "below the screen");
    EXPECT_EQ(count_colour(0, 0, 0, 639, 349, 0), 640 * 350);

    // A line across the screen: one pixel in each column, on the ideal line
    // from its far-away ends to within half a pixel.
    line(-1000, -50, 2000, 400);
    int wrong = 0;
    for (int x = 0; x < 640; ++x) {
        const fwk_test::Box b = fwk_test::bounding_box(0, x, 0, x, 349, 14);
        const double ideal = -50 + (x + 1000) * 450.0 / 3000.0;
        const bool one = b.top == b.bottom && count_colour(0, x, 0, x, 349, 14) == 1;
        wrong += !one || std::abs(b.top - ideal) > 0.5 + 1e-9;
    }
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(count_colour(0, 0, 0, 639, 349, 14), 640);

    // A polygon far larger than the screen fills all of it; its outline is
    // outside.
    const int huge[] = {-500, -500, 1500, -500, 1500, 1500, -500, 1500};
    fillpoly(4, huge);
    EXPECT_EQ(count_colour(0, 0, 0, 639, 349, 4), 640 * 350);
    EXPECT_EQ(getpixel(-1, -1), 0);
    EXPECT_EQ(getpixel(640, 0), 0);

    // Text across a corner or an edge: the part on the screen only.
    expect_text_cut_at_the_edges(630, 345, "Clipped text at the corner");
    expect_text_cut_at_the_edges(-20, -3, "and at the other corner");
    // A letter at every place across the left and the right edge.
    for (int x = -8; x <= 0; ++x) expect_text_cut_at_the_edges(x, 100, "Wm");
    for (int x = 628; x <= 639; ++x) expect_text_cut_at_the_edges(x, 200, "Wm");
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
    // Partly off the screen: the picture keeps its full size with the part
    // off the screen dark, and putting it back writes the visible part only,
    // within the buffer imagesize asked for.
    auto shade = [](int x, int y) { return 1 + (x * 3 + y * 5) % 15; };
    for (int y = 330; y < 350; ++y)
        for (int x = 620; x < 640; ++x) putpixel(x, y, shade(x, y));
    const unsigned corner_size = imagesize(630, 340, 645, 355);
    EXPECT_EQ(corner_size, 4u + 16u * 16u);
    std::vector<uint8_t> corner(corner_size + 8, 0xAB);  // 8 guard bytes
    getimage(630, 340, 645, 355, corner.data());
    EXPECT_EQ(std::vector<uint8_t>(corner.begin(), corner.begin() + 4),
              (std::vector<uint8_t>{16, 0, 16, 0}));
    EXPECT_EQ(std::vector<uint8_t>(corner.end() - 8, corner.end()), std::vector<uint8_t>(8, 0xAB));
    int wrong = 0;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            wrong += corner[4 + static_cast<size_t>(y * 16 + x)] !=
                     (x < 10 && y < 10 ? shade(630 + x, 340 + y) : 0);
    EXPECT_EQ(wrong, 0);
    // A 16 x 16 picture with no dark pixel, put across each corner of a
    // cleared screen: its visible part lands, nothing else changes.
    std::vector<uint8_t> picture{16, 0, 16, 0};
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) picture.push_back(static_cast<uint8_t>(shade(x, y)));
    for (const int at : {-5, 630}) {
        const int at_y = at < 0 ? at : 340;
        cleardevice();
        putimage(at, at_y, picture.data(), COPY_PUT);
        wrong = 0;
        for (int y = 0; y < 350; ++y) {
            for (int x = 0; x < 640; ++x) {
                const bool under = x >= at && x < at + 16 && y >= at_y && y < at_y + 16;
                wrong += pixel(0, x, y) != (under ? shade(x - at, y - at_y) : 0);
            }
        }
        EXPECT_EQ(wrong, 0) << at;
    }
    // The corner taken above comes back.
    putimage(630, 340, corner.data(), COPY_PUT);
    wrong = 0;
    for (int y = 330; y < 350; ++y)
        for (int x = 620; x < 640; ++x)
            wrong += pixel(0, x, y) != (x >= 630 && y >= 340 ? shade(x, y) : 0);
    EXPECT_EQ(wrong, 0);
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
