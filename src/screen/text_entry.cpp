#include "screen/text_entry.h"

#include <cstring>

#include "base/layout.h"
#include "base/menu_state.h"
#include "base/scratch.h"
#include "platform/graphics/console.h"
#include "platform/graphics/graphics.h"
#include "platform/graphics/screen_text.h"
#include "screen/drawing.h"
#include "screen/panels.h"
#include "screen/prompts.h"

namespace {

constexpr unsigned kBlinkMs = 125;
constexpr int kDefaultDigits = 4;

}  // namespace

line_editor::line_editor(kind k, entry_geometry g) : kind_(k), g_(g) {}

// Every line starts under the first character. The lines follow from the
// count alone, so a Backspace across a wrap erases where the character was
// drawn, and the next character goes back to the end of the line above.
void line_editor::place(int k, int& x, int& y) const {
    int start = 0, line = 0;
    for (int j = 1; j <= k; ++j) {
        if (g_.x + (j - start) * g_.char_width >= g_.wrap_column) {
            start = j;
            ++line;
        }
    }
    x = g_.x + (k - start) * g_.char_width;
    y = g_.y + line * g_.line_step;
}

int line_editor::cursor_x() const {
    int x, y;
    place(count_, x, y);
    return x;
}

int line_editor::cursor_y() const {
    int x, y;
    place(count_, x, y);
    return y;
}

line_editor::state line_editor::key(int code, change& c) {
    c = change{};
    if (state_ != state::editing) return state_;
    code &= 0xFF;

    if (code == kBackspace) {
        if (count_ > 0) {
            --count_;
            c.what = change::erased;
            c.ch = text_[count_];
            place(count_, c.x, c.y);
            text_[count_] = '\0';
        }
        return state_;
    }
    if (code == kEscape) {
        // The text is not to be used; grgetse1 still keeps the Escape in it.
        if (kind_ == kind::text) {
            text_[count_] = static_cast<char>(kEscape);
            text_[count_ + 1] = '\0';
        }
        return state_ = state::cancelled;
    }
    if (kind_ == kind::number && code == kEnter) return state_ = state::done;
    if (count_ >= kEntryMaxChars && code != kEnter) {
        c.what = change::refused;
        c.ch = static_cast<char>(code);
        return state_;
    }
    if (kind_ == kind::text && code == 0) {
        // The first half of an extended key: no text; its scan code is left
        // for the next key read.
        count_ = 0;
        text_[0] = '\0';
        return state_ = state::done;
    }

    c.what = change::drawn;
    c.ch = static_cast<char>(code);
    place(count_, c.x, c.y);
    text_[count_++] = c.ch;
    text_[count_] = '\0';
    if (code == kEnter) state_ = state::done;
    return state_;
}

namespace {

// The colours an entry draws and erases with: the drawing colour of the
// call and the colour under the entry's first place.
struct entry_colours {
    int foreground;
    int background;
};

entry_geometry geometry_at(int x, int y) {
    return {x, y, textwidth("A"), textheight("A") + 3, (3 * max_x) / 4};
}

void draw_char(char ch, int x, int y, int colour) {
    const char s[2] = {ch, '\0'};
    setcolor(colour);
    outtextxy(x, y, s);
}

// What a page offers while a number or a line of text is typed; the
// pointer has nothing to press here but Escape (a right click).
const fwk::Wait kNumberWait{fwk::Wait::Number,
                            {{'0', "0"},
                             {'1', "1"},
                             {'2', "2"},
                             {'3', "3"},
                             {'4', "4"},
                             {'5', "5"},
                             {'6', "6"},
                             {'7', "7"},
                             {'8', "8"},
                             {'9', "9"},
                             {'.', "."},
                             {'-', "-"},
                             {'e', "e"},
                             {kBackspace, "Backspace"},
                             {kEnter, "Enter"},
                             {kEscape, "Esc"}}};
const fwk::Wait kTextWait{fwk::Wait::Text,
                          {{kBackspace, "Backspace"}, {kEnter, "Enter"}, {kEscape, "Esc"}}};
fwk::PointerTarget entry_pointer;

const fwk::Wait& entry_wait(line_editor::kind k) {
    return k == line_editor::kind::number ? kNumberWait : kTextWait;
}

// Blinks the cursor until a key waits, reads it, and takes the cursor away.
int read_entry_key(const line_editor& ed, entry_colours col, int& phase) {
    fwk::WaitScope scope(entry_wait(ed.entry_kind()), &entry_pointer);
    // The underscore blinks: it is not part of the text a reader is given.
    auto cursor = [&ed](int colour) {
        const fwk::UnreadText blinking;
        setcolor(colour);
        outtextxy(ed.cursor_x(), ed.cursor_y(), "_");
    };
    while (!kbhit()) {
        delay(kBlinkMs);
        cursor(phase == 0 ? col.foreground : col.background);
        phase = 1 - phase;
    }
    const int c = getch();
    cursor(col.background);
    setcolor(col.foreground);
    return c;
}

// Feeds keys to the editor and draws what they change until it ends.
line_editor::state edit(line_editor& ed, entry_colours col) {
    int phase = 0;
    while (ed.current() == line_editor::state::editing) {
        const int c = read_entry_key(ed, col, phase);
        line_editor::change change;
        ed.key(c, change);
        if (change.what == line_editor::change::refused) {
            beep(3000);
            // An extended key is refused whole: its scan code goes too.
            if (c == 0) getch();
        } else if (change.what == line_editor::change::drawn)
            draw_char(change.ch, change.x, change.y, col.foreground);
        else if (change.what == line_editor::change::erased)
            draw_char(change.ch, change.x, change.y, col.background);
        setcolor(col.foreground);
    }
    return ed.current();
}

void copy_text(char* in_stuff, const char* text) {
    std::strncpy(in_stuff, text, kEntryBufferSize - 1);
    in_stuff[kEntryBufferSize - 1] = '\0';
}

int first_char(const char* text) {
    return static_cast<signed char>(text[0]);
}

}  // namespace

int grgetse1(int x, int y, char* in_stuff) {
    const entry_colours col{getcolor(), getpixel(x, y)};
    line_editor ed(line_editor::kind::text, geometry_at(x, y));
    const line_editor::state s = edit(ed, col);
    copy_text(in_stuff, ed.text());
    return s == line_editor::state::cancelled ? kEscape : first_char(in_stuff);
}

int grgetsde(int x, int y, double def, char* in_stuff) {
    const entry_colours col{getcolor(), getpixel(x, y)};
    setcolor(14);
    fwk_gcvt(def, kDefaultDigits, qv_ctemp1);
    outtextxy(x, y, qv_ctemp1);
    setcolor(15);

    int first = 0;
    {
        fwk::WaitScope scope(kNumberWait, &entry_pointer);
        first = getch();
    }
    if (first == kEnter) {
        copy_text(in_stuff, qv_ctemp1);
        return first_char(in_stuff);
    }
    setcolor(col.background);
    outtextxy(x, y, qv_ctemp1);
    setcolor(col.foreground);
    ungetch(first);

    line_editor ed(line_editor::kind::number, geometry_at(x, y));
    const line_editor::state s = edit(ed, col);
    copy_text(in_stuff, ed.text());
    return s == line_editor::state::cancelled ? kEscape : first_char(in_stuff);
}

int grgetsn(int x, int y, int wrap_column, char* in_stuff) {
    const entry_colours col{getcolor(), getpixel(x, y)};
    entry_geometry g = geometry_at(x, y);
    g.wrap_column = wrap_column;
    line_editor ed(line_editor::kind::number, g);
    const line_editor::state s = edit(ed, col);
    copy_text(in_stuff, ed.text());
    return s == line_editor::state::cancelled ? kEscape : kEnter;
}
