// Between the drawing operations (graphics.cpp) and the texts a reader is
// given (screen_text.cpp): what the drawing tells the record of strings on
// each page. See screen_text.h for what is remembered and why.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace fwk::text_tracking {

// A string as outtextxy drew it: its pen started at left on the baseline.
struct Drawn {
    std::string text;
    int left = 0, baseline = 0;
    int width = 0;   // the pen's advance over the whole string, in pixels
    int cap = 0;     // rows the capitals rise above the baseline
    int height = 0;  // the text height (a line's rows)
    int space = 0;   // a space's advance in this size
    double sx = 1, sy = 1;
    uint8_t colour = 15;

    // The line the string stands on, as text heights count it.
    int top() const { return baseline - cap; }
    int bottom() const { return top() + height - 1; }
    int right() const { return left + width - 1; }
};

// False while an UnreadText lives.
bool enabled();
// text, drawn at place (whose own text is left empty: the record keeps its
// strings' memory for the next ones, so drawing allocates nothing).
void drawn(int page, const char* text, const Drawn& place);
// A rectangle of the page was painted over.
void covered(int page, int left, int top, int right, int bottom);
void cleared(int page);
// getimage took this rectangle of the page into bitmap; putimage put the
// picture back with its top left corner at left, top.
void image_taken(const void* bitmap, int page, int left, int top, int right, int bottom);
void image_put(const void* bitmap, int page, int left, int top, int width, int height);
// Forgets everything (the pages are blank again).
void reset();

}  // namespace fwk::text_tracking

// In graphics.cpp: the screen pixels a string's strokes cover, as outtextxy
// drew them.
void text_ink(const fwk::text_tracking::Drawn& d, std::vector<std::pair<int, int>>& out);
