// Text typed inside the graphics screen, one character at a time, behind a
// blinking underscore: free text (file names) with grgetse1, and numbers
// with a default that Enter alone accepts with grgetsde.
//
// The keys are handled by line_editor, which knows nothing of the screen: it
// keeps the text and says where each character goes; the two routines draw
// what it reports.
#pragma once

// Characters an entry takes at most; the caller's buffer needs one more.
constexpr int kEntryMaxChars = 29;
constexpr int kEntryBufferSize = kEntryMaxChars + 1;

// Where the characters of an entry go: character k of a line at
// x + k * char_width; a character that would start at or right of
// wrap_column goes one line (line_step rows) lower, under the first one.
struct entry_geometry {
    int x, y;
    int char_width;
    int line_step;
    int wrap_column;
};

class line_editor {
   public:
    // text: grgetse1's rules (Enter is kept in the text, an extended key
    // empties it); number: grgetsde's (Enter ends without being kept, every
    // other code is kept).
    enum class kind { text, number };
    enum class state { editing, done, cancelled };

    // What a key changed on the screen: a character to draw or to erase,
    // or a character refused because the entry is full (the caller beeps).
    struct change {
        enum { none, drawn, erased, refused } what = none;
        char ch = 0;
        int x = 0, y = 0;
    };

    line_editor(kind k, entry_geometry g);

    // Takes one key code (0-255, or 0 for the first half of an extended key).
    // A full entry ends only by Enter or Escape: any other character is
    // refused, so no key typed into an entry ever reaches the next prompt.
    state key(int code, change& c);
    state current() const { return state_; }
    kind entry_kind() const { return kind_; }

    // The text so far, always closed with a zero byte.
    const char* text() const { return text_; }
    int length() const { return count_; }
    // Where the next character (and the cursor) goes.
    int cursor_x() const;
    int cursor_y() const;

   private:
    // Position of character k, on the line it was (or will be) drawn on.
    void place(int k, int& x, int& y) const;
    void wrap_before(int k);
    void erase_last(change& c);

    kind kind_;
    entry_geometry g_;
    state state_ = state::editing;
    char text_[kEntryBufferSize + 1] = {};
    int count_ = 0;
    // The character each line after the first starts with.
    int wrap_at_[kEntryMaxChars] = {};
    int wraps_ = 0;
};

// Free text at (x, y) in the caller's colour and text style. Returns the
// first character of the text: 27 after Escape, 0 after an extended key
// (the text is then empty and its scan code still to be read), 13 when Enter
// came first. in_stuff (kEntryBufferSize bytes at least) receives the text;
// a text ended with Enter ends with a carriage return.
int grgetse1(int x, int y, char* in_stuff);
// A number at (x, y): the default, with 4 significant digits, is shown in
// yellow and taken as shown when Enter is the first key; any other first
// key erases it and starts a new text. Returns 27 after Escape, otherwise
// the first character of the text left in in_stuff.
int grgetsde(int x, int y, double def, char* in_stuff);
// A number at (x, y) with no default, its characters wrapping at
// wrap_column. Returns 27 after Escape, otherwise 13, with the text in
// in_stuff.
int grgetsn(int x, int y, int wrap_column, char* in_stuff);
