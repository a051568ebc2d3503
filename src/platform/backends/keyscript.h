// Key scripts: keys typed in order before any real key, for tests, demos and
// tools. Every character stands for its key; named keys are written in angle
// brackets (<enter>, <up>, <f1>, <lt> for a literal "<", ...), and two pacing
// tokens hold keys back: <idle> until the program next waits in a key read,
// <poll N> for N further kbhit calls.
#pragma once

#include <string>
#include <vector>

namespace fwk {

struct ScriptToken {
    enum Kind { Key, Idle, Poll, Break } kind = Key;
    int code = 0;  // Key: the character code, or the scan code when extended
    bool extended = false;
    int count = 0;  // Poll: kbhit calls still to hold back
};

// Parses a script. On a malformed token returns false and says why in error.
// Line breaks are ignored everywhere, so a script file may be spread over
// lines, even in the middle of a named key.
bool parse_key_script(const std::string& text, std::vector<ScriptToken>& out, std::string& error);

}  // namespace fwk
