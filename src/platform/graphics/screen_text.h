// The texts on the screen as a reader sees them, for those who cannot see
// the screen (a page passes them to a screen reader).
//
// The graphics layer remembers every string outtextxy draws, on the page it
// was drawn on, with the place and colour it was drawn in. A string is
// forgotten when the page is cleared, when a filled rectangle or a
// putimage covers it whole, or when another string is written over it on
// the same line (an entry erases a character by drawing it again in the
// background colour; a run's labels move a little at every step). A
// putimage of a getimage's picture brings the strings the picture held
// back with it; a page keeps its newest 256 strings at most. Whether a
// string is still to be seen is decided from the pixels when the texts are
// asked for: most of its strokes are in its colour, and it stands out from
// what is around it.
//
// Remembering costs outtextxy a copy of its string into memory it reuses,
// never a pixel.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace fwk {

// Strings drawn while one of these lives are figures to be looked at, not
// words to be read (the numbers along an axis, a blinking cursor): they
// are not remembered.
class UnreadText {
   public:
    UnreadText();
    ~UnreadText();
    UnreadText(const UnreadText&) = delete;
    UnreadText& operator=(const UnreadText&) = delete;
};

// The texts to be seen on a page now, one entry per line, in reading order:
// the screen in blocks of lines (a menu, each panel, a window's name),
// blocks from the top, blocks side by side from the left; the strings of a
// line joined, with a space where there is room for one.
std::vector<std::string> screen_text(int page);

// Counts every change of the pages (drawing, clearing, a page shown), so
// that a caller can tell that nothing has changed since it last asked.
uint64_t screen_changes();

}  // namespace fwk
