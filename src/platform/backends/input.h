// What the user does, as a backend hands it to the console layer, and what
// the program waits for, as the console layer tells a backend.
#pragma once

#include <deque>
#include <string>
#include <vector>

namespace fwk {

// A mouse, a finger or a pen, in screen coordinates (0-639, 0-349; a backend
// undoes its own scaling, and a point off the screen stays off it). Down and
// Up name the button: 1 the primary one (a left click, a tap, the pen's tip),
// 2 the middle one, 3 the secondary one (a right click, a two-finger tap).
// Wheel carries steps: positive forward (away from the user), negative
// back. Leave: the pointer went away (out of the window, a finger lifted).
struct PointerEvent {
    enum Kind { Move, Down, Up, Wheel, Leave };
    Kind kind = Move;
    int x = 0;
    int y = 0;
    int button = 0;
    int steps = 0;
};

// What the user did since the last poll. Key codes are as getch delivers
// them: a character code 1-255, or 0 followed by a scan code. A pointer
// event takes its place among the keys as kPointerMark, so that keys and
// pointing keep the order they came in; the events themselves wait in
// pointers, in the same order.
struct InputEvents {
    static constexpr int kPointerMark = -1;

    std::deque<int> keys;
    std::deque<PointerEvent> pointers;
    bool control_break = false;  // Control-Break, Ctrl+C, Pause or SIGINT
    bool quit = false;           // the window was closed
    int screenshots = 0;         // F12: save the screen as a picture
    int recording_toggles = 0;   // Shift+F12: start or stop a recording

    void add_pointer(const PointerEvent& e) {
        keys.push_back(kPointerMark);
        pointers.push_back(e);
    }
};

// A key the program takes at a wait, with the words for a button that
// stands for it. code: a character code, or kWaitExtended plus a scan code.
struct WaitKey {
    int code = 0;
    std::string label;
    bool operator==(const WaitKey&) const = default;
};
constexpr int kWaitExtended = 0x100;
constexpr int kWaitHome = kWaitExtended + 71;
constexpr int kWaitUp = kWaitExtended + 72;
constexpr int kWaitPageUp = kWaitExtended + 73;
constexpr int kWaitLeft = kWaitExtended + 75;
constexpr int kWaitRight = kWaitExtended + 77;
constexpr int kWaitEnd = kWaitExtended + 79;
constexpr int kWaitDown = kWaitExtended + 80;
constexpr int kWaitPageDown = kWaitExtended + 81;

// What the program waits for at a key read, so that a page without a
// keyboard can offer the right buttons: a key of a menu (keys lists them
// with the menu's words), a number or a line of text being typed, any key,
// the keys of a convolution run, or the freehand editor's keys.
struct Wait {
    enum Kind { AnyKey, Menu, Number, Text, Run, Editor };
    Kind kind = AnyKey;
    std::vector<WaitKey> keys;
    bool operator==(const Wait&) const = default;
};

// The kind's name as pages and tests see it: "any-key", "menu", "number",
// "text", "run", "editor".
const char* wait_kind_name(Wait::Kind kind);

}  // namespace fwk
