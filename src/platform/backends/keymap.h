// The key map every interactive backend shares: which key gives which getch
// codes. A backend names the key that went down (from its own key symbols, or
// from the browser's KeyboardEvent.key text) and hands typed text over as
// UTF-8; the codes, Control-Break and the full-screen key are decided here
// once, so the window and the page behave alike.
//
//   Enter 13, Escape 27, Backspace 8, Tab 9 (control keys, never text);
//   arrows, Home, End, PgUp, PgDn, Ins, Del, F1-F10 as 0 and a scan code
//   (the keypad's keys the same with Num Lock off);
//   Ctrl+C (the window only; in a page it is copy), Ctrl+Break (Cancel) and
//   Pause: Control-Break, no key;
//   F11: full screen on or off, no key;
//   F12: a picture of the screen, Shift+F12: a recording started or
//   stopped, no key;
//   text: printable code points below 256 as their Latin-1 code.
#pragma once

#include <string_view>

#include "platform/backends/backend.h"

namespace fwk {

enum class Key {
    None,
    Enter,
    Escape,
    Backspace,
    Tab,
    Up,
    Down,
    Left,
    Right,
    Home,
    End,
    PageUp,
    PageDown,
    Insert,
    Delete,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    Pause,
    Cancel,  // Ctrl+Break on most keyboards
};

// What a key press asks of the backend beyond the codes it queued.
enum class KeyEffect { None, ControlBreak, ToggleFullScreen, Screenshot, ToggleRecording };

// The scan code of an extended key (Up 72 ... F10 68), 0 for any other key.
int scan_code(Key key);

// A key went down. ctrl_c: it is the C key with Ctrl held; shift: Shift is
// held. Queues the key's codes in events; keys that type text queue nothing
// here (their text arrives through type_text).
KeyEffect press_key(Key key, bool ctrl_c, InputEvents& events, bool shift = false);

// Text the user typed, as UTF-8: every printable code point below 256 is
// queued as its code; other code points and malformed bytes are dropped.
void type_text(std::string_view utf8, InputEvents& events);

// The key a browser names in KeyboardEvent.key ("ArrowUp", "F5", "Enter",
// ...), Key::None for a key that types text or means nothing to us.
Key key_from_dom(std::string_view name);

// A key press as a browser reports it: a named key goes through press_key,
// and a single character typed without Ctrl, Alt or Meta is text. Ctrl+C is
// left to the browser (copy): in a page, Control-Break is Pause or
// Ctrl+Break. Returns true when the key meant something to the program
// (so the page should keep the browser from acting on it).
bool dom_key_down(std::string_view name, bool ctrl, bool alt, bool meta, InputEvents& events,
                  KeyEffect* effect);

}  // namespace fwk
