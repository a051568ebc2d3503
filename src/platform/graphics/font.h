// The small stroked font: every printable ASCII character (and the middle dot,
// Latin-1 0xB7) drawn as a few line strokes on a design grid, scaled by the
// text size.
//
// Design grid: x grows to the right from the character's origin, y grows
// upward from the baseline. Capitals stand on rows 0 to kCapTop; the text
// height is kLineHeight, one row more than the capitals, so that lines placed
// one text height apart keep a blank row between them. Descenders go down to
// row kDescender, into that blank row of the next line only.
#pragma once

#include <vector>

namespace fwk::font {

constexpr int kCapTop = 5;
constexpr int kLineHeight = 7;
constexpr int kDescender = -1;
constexpr int kDesignSize = 4;

struct Point {
    int x, y;
};

struct Glyph {
    int advance = 0;                          // pen movement in design units
    std::vector<std::vector<Point>> strokes;  // each a polyline; one point is a dot
};

// One source line per character: its advance and its strokes written as
// "x,y x,y x,y;x,y x,y" (strokes separated by ';', points by spaces).
struct GlyphSource {
    char ch;
    int advance;
    const char* strokes;
};

// The glyph designs, in font_glyphs.cpp.
extern const GlyphSource kGlyphSources[];
extern const int kGlyphSourceCount;

// The parsed glyph of a character; characters without a design have an empty
// glyph of zero advance.
const Glyph& glyph(unsigned char ch);

}  // namespace fwk::font
