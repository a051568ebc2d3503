// The stroked font: its design grid, its height at each text size, lines
// stacked one text height apart, and the widths and gaps the screens' layout
// relies on (panel texts that must fit, formulas that leave room for a symbol
// drawn between their parts, tick labels that must stay readable when
// squeezed).
#include "platform/graphics/font.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include "platform/graphics/graphics.h"

namespace {

using fwk::font::glyph;

// Text size 0 means the user scale mx/dx by my/dy.
struct TextSize {
    int size;
    int mx = 1, dx = 1, my = 1, dy = 1;
};

void use_size(const TextSize& t) {
    settextstyle(SMALL_FONT, HORIZ_DIR, t.size);
    if (t.size == 0) setusercharsize(t.mx, t.dx, t.my, t.dy);
}

// First and last column holding a lit pixel anywhere on the active page;
// first > last when the page is empty.
struct Columns {
    int first = kScreenWidth, last = -1;
};

Columns lit_columns() {
    const uint8_t* page = page_pixels(getactivepage());
    Columns c;
    for (int y = 0; y < kScreenHeight; ++y)
        for (int x = 0; x < kScreenWidth; ++x)
            if (page[y * kScreenWidth + x]) {
                c.first = std::min(c.first, x);
                c.last = std::max(c.last, x);
            }
    return c;
}

bool column_lit(int x) {
    const uint8_t* page = page_pixels(getactivepage());
    for (int y = 0; y < kScreenHeight; ++y)
        if (page[y * kScreenWidth + x]) return true;
    return false;
}

// Draws text on a cleared page with its left edge at x, at size 4.
Columns draw_left(int x, const std::string& text) {
    reset_graphics_state();
    settextjustify(LEFT_TEXT, TOP_TEXT);
    outtextxy(x, 100, text.c_str());
    return lit_columns();
}

// Printable ASCII and the middle dot (Latin-1 0xB7) that the guesses of a
// run are written with.
TEST(Font, EveryPrintableCharacterHasOneDesign) {
    std::set<unsigned char> seen;
    for (int i = 0; i < fwk::font::kGlyphSourceCount; ++i) {
        const auto ch = static_cast<unsigned char>(fwk::font::kGlyphSources[i].ch);
        EXPECT_TRUE(seen.insert(ch).second) << "two designs for " << int(ch);
        EXPECT_TRUE((ch >= 32 && ch <= 126) || ch == 0xB7) << "design for " << int(ch);
    }
    EXPECT_EQ(seen.size(), 96u);
}

// Every design stays on the grid (rows kDescender to kCapTop) and inside its
// advance with the last column of the advance left blank, so neighbours never
// touch.
TEST(Font, GlyphsStayInsideTheirCell) {
    EXPECT_TRUE(glyph(' ').strokes.empty());
    EXPECT_GT(glyph(' ').advance, 0);
    for (int c = 33; c <= 0xB7; c = c == 126 ? 0xB7 : c + 1) {
        const fwk::font::Glyph& g = glyph(static_cast<unsigned char>(c));
        SCOPED_TRACE(std::string("character '") + static_cast<char>(c) + "'");
        ASSERT_FALSE(g.strokes.empty());
        EXPECT_GE(g.advance, 2);
        for (const auto& stroke : g.strokes) {
            ASSERT_FALSE(stroke.empty());
            for (const fwk::font::Point& p : stroke) {
                EXPECT_GE(p.x, 0);
                EXPECT_LE(p.x, g.advance - 2);
                EXPECT_GE(p.y, fwk::font::kDescender);
                EXPECT_LE(p.y, fwk::font::kCapTop);
            }
        }
    }
}

// Letters share a baseline and an x-height: capitals and digits stand on rows
// 0 to kCapTop, short lowercase letters reach row 3, ascenders (and the dots
// of i and j) kCapTop, t one row less, descenders row kDescender.
TEST(Font, LettersKeepToTheirRows) {
    using fwk::font::kCapTop;
    using fwk::font::kDescender;
    struct Case {
        const char* chars;
        int top, bottom;
    };
    const Case cases[] = {
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789", kCapTop, 0},
        {"acemnorsuvwxz", 3, 0},
        {"bdfhikl", kCapTop, 0},
        {"t", kCapTop - 1, 0},
        {"gpqy", 3, kDescender},
        {"j", kCapTop, kDescender},
    };
    for (const Case& c : cases) {
        for (const char* ch = c.chars; *ch; ++ch) {
            int top = kDescender - 1, bottom = kCapTop + 1;
            for (const auto& stroke : glyph(static_cast<unsigned char>(*ch)).strokes)
                for (const fwk::font::Point& p : stroke) {
                    top = std::max(top, p.y);
                    bottom = std::min(bottom, p.y);
                }
            EXPECT_EQ(top, c.top) << "'" << *ch << "'";
            EXPECT_EQ(bottom, c.bottom) << "'" << *ch << "'";
        }
    }
}

// Lit rows of the active page; first > last when the page is empty.
struct Rows {
    int first = kScreenHeight, last = -1;
};

Rows lit_rows() {
    const uint8_t* page = page_pixels(getactivepage());
    Rows r;
    for (int y = 0; y < kScreenHeight; ++y)
        for (int x = 0; x < kScreenWidth; ++x)
            if (page[y * kScreenWidth + x]) {
                r.first = std::min(r.first, y);
                r.last = std::max(r.last, y);
            }
    return r;
}

// textheight is the line pitch, kLineHeight units; the capitals take kCapTop
// + 1 units. Each is rounded to whole pixels at each size, and capitals drawn
// top-justified start at the given row.
TEST(Font, CapitalHeightAtEachSize) {
    struct Case {
        TextSize size;
        int line_height, capital_rows;
    };
    const Case cases[] = {{{4}, 7, 6}, {{5}, 9, 7}, {{7}, 12, 10}, {{0, 2, 1, 2, 1}, 14, 11}};
    for (const Case& c : cases) {
        SCOPED_TRACE("size " + std::to_string(c.size.size));
        reset_graphics_state();
        use_size(c.size);
        EXPECT_EQ(textheight("A"), c.line_height);
        settextjustify(LEFT_TEXT, TOP_TEXT);
        outtextxy(10, 50, "HIEM");
        const Rows r = lit_rows();
        EXPECT_EQ(r.first, 50);
        EXPECT_EQ(r.last - r.first + 1, c.capital_rows);
    }
}

// The menus and the information screen stack lines exactly one text height
// apart. Whatever the two lines hold, the upper line's descenders must stay
// above the lower line's capitals and ascenders; at size 5 a blank row must
// remain between them.
TEST(Font, LinesOneTextHeightApartDoNotTouch) {
    // Every printable character, in lines that fit the screen at size 5, and
    // a line of the information screen.
    const std::string texts[] = {
        "!\"#$%&'()*+,-./0123456789:;<=>?",
        "@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_",
        "`abcdefghijklmnopqrstuvwxyz{|}~",
        "for teaching signals and systems",
    };
    struct Case {
        int size, min_gap;  // min_gap: blank rows required between the lines
    };
    const Case cases[] = {{4, 0}, {5, 1}};
    auto rows_of = [](int size, int y, const std::string& s) {
        reset_graphics_state();
        use_size({size});
        settextjustify(CENTER_TEXT, CENTER_TEXT);
        outtextxy(320, y, s.c_str());
        return lit_rows();
    };
    for (const Case& c : cases) {
        reset_graphics_state();
        use_size({c.size});
        const int h = textheight("A");
        for (const std::string& upper : texts) {
            for (const std::string& lower : texts) {
                const Rows a = rows_of(c.size, 100, upper);
                const Rows b = rows_of(c.size, 100 + h, lower);
                ASSERT_LE(a.first, a.last);
                ASSERT_LE(b.first, b.last);
                EXPECT_GE(b.first - a.last - 1, c.min_gap)
                    << "size " << c.size << ": \"" << upper << "\" over \"" << lower << "\"";
            }
        }
    }
}

// Panel texts and menu lines must fit the space their screens give them.
TEST(Font, PanelAndMenuTextsFit) {
    struct Case {
        int size;
        const char* text;
        int limit;  // textwidth must be below this
    };
    // The menu is drawn from column 190 and must end before column 478.
    constexpr int kMenu = 478 - 190;
    const Case cases[] = {
        {4, "Mathematical definition of the convolution operation", 300},
        {4, "For Additional Information Contact:", 300},
        {4, "That is not a valid key", 150},
        {4, "Additional Documentation", 150},
        {4, "is Contained in the File", 150},
        {4, "Decoding Command Line", 150},
        {4, "Please try again", 150},
        {4, "D, H, E, C, G or Q", 150},
        {4, "An Error occured in", 150},
        {4, "of input file", 150},
        {4, "Could Not Open", 150},
        {4, "Specified file", 150},
        {5, "---------------------------------", kMenu},
        {5, "C - Clear This Window From Screen", kMenu},
        {5, "D - Define Functions x and h ", kMenu},
        {5, "H - Define Horizontal Axis ", kMenu},
        {5, "G - Show General Information", kMenu},
        {5, "           Main Menu             ", kMenu},
        {5, "Esc -  Return to main menu", kMenu},
        {5, "displays the convolution operation", 310},
    };
    for (const Case& c : cases) {
        reset_graphics_state();
        use_size({c.size});
        EXPECT_LT(textwidth(c.text), c.limit) << "size " << c.size << ": \"" << c.text << "\"";
        // And the drawing really ends inside that width.
        settextjustify(LEFT_TEXT, TOP_TEXT);
        outtextxy(0, 100, c.text);
        EXPECT_LT(lit_columns().last, c.limit) << "\"" << c.text << "\"";
    }
}

// Formulas centred on column 320 at size 4 leave columns free for a symbol
// drawn between two of their parts, with one blank column on each side.
TEST(Font, FormulasLeaveRoomForTheirSymbol) {
    struct Case {
        const char* before;
        const char* gap;
        const char* after;
        int left, right;  // the symbol's columns
    };
    const Case cases[] = {
        {"y(t) = x(t) * h(t) =", "   ", "x(v) h(t-v) dv", 326, 337},
        {"y(f) = x(f) * h(f) =", "   ", "x(v) h(f-v) dv", 326, 337},
        {"Formula:  x(t) = A2", "  ", "(t-A1)", 357, 361},
        {"Formula:  h(t) = A2", "  ", "(t-A1)", 357, 361},
        {"Formula:  x(f) = A2", "  ", "(f-A1)", 357, 361},
        {"Formula:  h(f) = A2", "  ", "(f-A1)", 357, 361},
        {"Formula:  x(t) = A3", "   ", "((t-A1)/A2)", 343, 350},
        {"Formula:  h(t) = A3", "   ", "((t-A1)/A2)", 343, 350},
        {"Formula:  x(f) = A3", "   ", "((f-A1)/A2)", 343, 350},
        {"Formula:  h(f) = A3", "   ", "((f-A1)/A2)", 343, 350},
        {"Formula:  x(t) = A3", "   ", "(2(t-A1)/A2)", 337, 349},
        {"Formula:  h(t) = A3", "   ", "(2(t-A1)/A2)", 337, 349},
        {"Formula:  x(f) = A3", "   ", "(2(f-A1)/A2)", 337, 349},
        {"Formula:  h(f) = A3", "   ", "(2(f-A1)/A2)", 337, 349},
    };
    for (const Case& c : cases) {
        const std::string head = c.before, text = head + c.gap + c.after;
        SCOPED_TRACE(text);
        reset_graphics_state();
        settextjustify(CENTER_TEXT, TOP_TEXT);
        outtextxy(320, 100, text.c_str());
        for (int x = c.left - 1; x <= c.right + 1; ++x)
            EXPECT_FALSE(column_lit(x)) << "column " << x;

        // Each part on its own, where the centred line puts it (at size 4 a
        // design unit is a whole pixel, so the parts land exactly there).
        const int x0 = 320 - textwidth(text.c_str()) / 2;
        const Columns before = draw_left(x0, c.before);
        const Columns after = draw_left(x0 + textwidth((head + c.gap).c_str()), c.after);
        EXPECT_LE(before.last, c.left - 2);
        EXPECT_GE(after.first, c.right + 2);
        EXPECT_GT(after.last, c.right) << "the part after the symbol was not drawn";
    }
}

// Axis tick labels are drawn squeezed to 2/3 of the width; any two of their
// characters must still keep a blank column between them, wherever the pair
// falls in the label (the pen position decides how the squeeze rounds).
TEST(Font, SqueezedTickLabelsKeepCharactersApart) {
    const TextSize tick{0, 2, 3, 1, 1};
    const std::string chars = "0123456789.-";
    // Leads that put the pair at pen positions of every remainder modulo 3.
    const std::string leads[] = {"", "1", "11"};
    std::set<int> remainders;
    for (const std::string& lead : leads) {
        int pen = 0;
        for (char ch : lead) pen += glyph(static_cast<unsigned char>(ch)).advance;
        remainders.insert(pen % 3);
    }
    ASSERT_EQ(remainders.size(), 3u);
    auto columns_of = [&](int x, const std::string& s) {
        reset_graphics_state();
        use_size(tick);
        settextjustify(LEFT_TEXT, TOP_TEXT);
        outtextxy(x, 100, s.c_str());
        return lit_columns();
    };
    for (const std::string& lead : leads) {
        for (char a : chars) {
            for (char b : chars) {
                const std::string first = lead + a, both = first + b;
                // Pixels of b alone, at the pen position the whole label gives it.
                int pen = 0;
                for (char ch : first) pen += glyph(static_cast<unsigned char>(ch)).advance;
                const int bx = 10 + static_cast<int>(std::lround(pen * 2.0 / 3.0));
                const Columns cb = columns_of(bx, std::string(1, b));
                const Columns ca = columns_of(10, first);
                const Columns whole = columns_of(10, both);
                // The label drawn whole ends where b drawn alone ends.
                EXPECT_EQ(whole.last, cb.last) << "\"" << both << "\"";
                EXPECT_GE(cb.first, ca.last + 2) << "\"" << both << "\" touches";
            }
        }
    }
}

}  // namespace
