// Key scripts: keys typed in order before any real key, for tests, demos and
// tools. Every character stands for its key; named keys are written in angle
// brackets (<enter>, <up>, <f1>, <lt> for a literal "<", ...), and two pacing
// tokens hold keys back: <idle> until the program next waits in a key read,
// <poll N> for N further kbhit calls. Pointer tokens point in screen
// coordinates: <click X Y>, <rclick X Y> (the secondary button), <move X Y>,
// <drag X1 Y1 X2 Y2> (the primary button held from one point to the other)
// and <wheel N> (N steps, negative back).
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace fwk {

struct ScriptToken {
    enum Kind { Key, Idle, Poll, Break, Click, RightClick, PointerMove, Drag, Wheel } kind = Key;
    int code = 0;  // Key: the character code, or the scan code when extended
    bool extended = false;
    int count = 0;                     // Poll: kbhit calls still to hold back; Wheel: steps
    int x = 0, y = 0, x2 = 0, y2 = 0;  // pointer tokens: the point(s)

    bool is_pointer() const { return kind >= Click; }
};

// A script checked whole when it is added, then kept as its own text (a
// byte for a plain key) and decoded a token at a time as the program takes
// them: a script file of millions of keys costs its size, not a token's
// worth for every key.
class KeyScript {
   public:
    // Adds a script after the tokens still to come. Line breaks are ignored
    // everywhere, so a script file may be spread over lines, even in the
    // middle of a named key. On a malformed token nothing is added and
    // error says why.
    bool append(std::string text, std::string& error);
    void clear() { *this = KeyScript(); }

    bool empty() const { return at_ == text_.size(); }
    // Tokens still to come, and how many of them are keys.
    size_t size() const { return tokens_; }
    size_t keys() const { return keys_; }
    // The next token; not when empty. A Poll token's count may be changed
    // in place: the change holds until the token is taken.
    ScriptToken& front();
    void pop_front();

   private:
    std::string text_;  // line breaks taken out; every token in it is well formed
    size_t at_ = 0;     // where the next token starts
    size_t next_ = 0;   // where the one after it starts, once front_ is decoded
    bool decoded_ = false;
    ScriptToken front_;
    size_t tokens_ = 0;
    size_t keys_ = 0;
};

// Parses a script into its tokens (for tests and tools that look at them).
// On a malformed token returns false and says why in error.
bool parse_key_script(const std::string& text, std::vector<ScriptToken>& out, std::string& error);

}  // namespace fwk
