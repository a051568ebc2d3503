/*
 * Turns the stroke text of the glyph designs into a table indexed by character code. The table is
 * built on the first glyph call and kept from then on; characters without a design keep an empty
 * glyph.
 */
#include "platform/graphics/font.h"

#include <array>
#include <cstdlib>

namespace fwk::font {
namespace {

std::vector<std::vector<Point>> parse_strokes(const char* s) {
    // Starts with one open stroke, so points before the first ';' have a stroke to join.
    std::vector<std::vector<Point>> strokes(1);
    while (*s) {
        if (*s == ';') {
            strokes.emplace_back();
            ++s;
        } else if (*s == ' ') {
            ++s;
        } else {
            char* end = nullptr;
            const long x = std::strtol(s, &end, 10);
            if (end == s || *end != ',') std::abort();  // a broken design is a build error
            // For "3,4 5,6" this reads 3 and then skips the comma.
            s = end + 1;
            const long y = std::strtol(s, &end, 10);
            if (end == s) std::abort();
            s = end;
            strokes.back().push_back({static_cast<int>(x), static_cast<int>(y)});
        }
    }
    // A trailing ';' leaves an empty last stroke, which is dropped here.
    if (strokes.back().empty()) strokes.pop_back();
    return strokes;
}

std::array<Glyph, 256> build_table() {
    std::array<Glyph, 256> table{};
    for (int i = 0; i < kGlyphSourceCount; ++i) {
        const GlyphSource& src = kGlyphSources[i];
        // If two sources share a character, the later one replaces the earlier.
        Glyph& g = table[static_cast<unsigned char>(src.ch)];
        g.advance = src.advance;
        g.strokes = parse_strokes(src.strokes);
    }
    return table;
}

}  // namespace

const Glyph& glyph(unsigned char ch) {
    static const std::array<Glyph, 256> table = build_table();
    return table[ch];
}

}  // namespace fwk::font
