// Console operations: the keyboard without echo, the millisecond delay, the
// speaker and the Control-Break hook. Keys come first from the key script,
// then from the backend. Every waiting call (getch, kbhit, delay) lets the
// backend show the visible page and collect input, so whatever the program
// drew is on screen whenever it waits.
#pragma once

#include <cstdint>
#include <string>

#include "platform/backends/input.h"
#include "platform/backends/keyscript.h"

// Waits for one key and returns its code 0-255; an extended key arrives as
// two codes, 0 and then its scan code.
int getch();
// Non-zero when a key is waiting; never consumes it.
int kbhit();
// The next getch returns this code.
int ungetch(int ch);
void delay(unsigned milliseconds);
void sound(unsigned frequency);
void nosound();
// Installs the Control-Break handler. It also runs for Ctrl+C, the Pause key,
// an interrupt from the terminal (SIGINT) and <break> in a key script.
void ctrlbrk(int (*handler)());

namespace fwk {

// The platform's millisecond clock: real time in a window or a page, the
// virtual clock of a headless run. 0 before graphics have a backend.
uint64_t clock_ms();

// From now on SIGTERM and SIGHUP (kill, a closed terminal) end the program
// at its next wait: text mode comes back first, so that a recording that
// runs is written, then the program ends by that signal. A signal the
// program was started to ignore (nohup) stays ignored.
void console_end_on_signals();

// Keys the program has read so far (an extended key counts once), from the
// script and from the keyboard.
uint64_t console_keys_read();

// Tells the backend which keys do what just now ("" for nothing special);
// it shows this beside the screen.
void console_show_hint(const std::string& hint);

// Keys to type before any real key.
void console_set_script(KeyScript keys);
bool console_script_empty();
// What happens when the window is closed: the program ends as if the user
// had quit. Without a handler the process simply ends with status 0.
void console_set_quit_handler(void (*handler)());
// Forgets every queued key, the script and the handlers (tests).
void console_reset();

// Pointing. Pointer events (from the backend, or the script's pointer
// tokens) reach the program only while it waits for input, one at a time,
// and only once it has taken every key the one before gave: a screen makes
// keys of them. The screen that waits declares what it waits for (a WaitScope
// with a PointerTarget); at a key read nobody declared, a click is the space
// bar, and a right click is Escape everywhere.

// A key a pointer target presses to tell its screen "the pointer, at a
// point": 0 and then this scan code, as an extended key arrives. The point
// comes from console_pointer_point() once the scan code has been read.
constexpr int kPointerScan = 0xF8;

struct ScreenPoint {
    int x = 0;
    int y = 0;
};

class PointerTarget {
   public:
    virtual ~PointerTarget() = default;
    // An event while the program waits here. The default makes a right
    // click (or a two-finger tap) Escape and ignores everything else.
    virtual void pointer(const PointerEvent& e);
    // The program starts (again) to wait at a key read with the pointer
    // resting at x, y on the screen: show what a click there would do.
    virtual void hover(int /*x*/, int /*y*/) {}
    // The wait is over: take back whatever hover drew, before the program
    // goes on with the key it reads.
    virtual void leave() {}
};

// What the program waits for at its next key read, and who makes keys of
// the pointer there. It holds until getch returns a key or the scope ends,
// whichever comes first; wait and target must outlive it.
class WaitScope {
   public:
    WaitScope(const Wait& wait, PointerTarget* target);
    ~WaitScope();
    WaitScope(const WaitScope&) = delete;
    WaitScope& operator=(const WaitScope&) = delete;

   private:
    const Wait* wait_;
    PointerTarget* target_;
};

// Keys as if typed, after any pressed before them: a character code, or
// kWaitExtended plus a scan code for an extended key.
void console_press(int code);
// The pointer key (0, kPointerScan) at x, y. With replace, a pointer key
// still waiting to be read only has its point changed (a run that is
// dragged moves once to where the pointer is now, not through every place
// it passed).
void console_press_pointer(int x, int y, bool replace);
// The point of the pointer key read last.
ScreenPoint console_pointer_point();
// Where the pointer rests on the screen; false when it is off the screen or
// gone (a finger lifted).
bool console_pointer_at(ScreenPoint& at);
// The wait a page was told of last (tests).
const Wait& console_last_wait();

}  // namespace fwk
