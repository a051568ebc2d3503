// The interface every backend implements: the one place where Faltwerk meets a
// window system, an audio device or a file format for pictures. The graphics
// and console layers draw into memory and call only this.
//
// A backend implements:
//   [ ] open()          make the display ready; false when it cannot (start-up
//                       then fails with the fatal graphics message)
//   [ ] open_failure()  why open() failed, in the window system's words;
//                       optional (a backend that cannot fail)
//   [ ] close()         give the display back (text mode); safe to call twice
//   [ ] present()       show a 640 x 350 page of colour indices 0-15
//   [ ] blocking_read() the program is about to wait for a key
//   [ ] poll_input()    collect pending input without waiting
//   [ ] wait_input()    wait up to a number of milliseconds for input
//   [ ] wait_slice_ms() how long one wait may last when the program has
//                       nothing else to do; optional (a display frame)
//   [ ] tone()          sound a square wave at a frequency; 0 is silence
//   [ ] now_ms()        a millisecond clock
//   [ ] sleep_ms()      let that much time pass
//   [ ] show_note()     a short line for the user beside the screen (the
//                       window's title); optional
//   [ ] show_hint()     which keys do what just now, beside the screen;
//                       optional
//   [ ] show_wait()     what the program waits for at its key read (menu
//                       keys, a number, text, any key, a run, the editor),
//                       for a page that offers buttons; optional
//   [ ] show_text()     the texts on the screen in reading order, for a
//                       screen reader; optional
//
// Pointer events (mouse, touch, pen) arrive with the keys, in poll_input and
// wait_input, in the page's own 640 x 350 coordinates.
//
// Waiting calls may yield to the system; no backend may assume the program
// has an event loop of its own.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/backends/input.h"

namespace fwk {

class Backend {
   public:
    virtual ~Backend() = default;

    virtual bool open() = 0;
    // Why the last open() failed, as the window system said it (the window
    // backend's "no window: " and SDL_GetError()); "" when it did not fail
    // or the backend cannot fail.
    virtual std::string open_failure() const { return {}; }
    virtual void close() = 0;
    virtual void present(const uint8_t* pixels) = 0;
    virtual void blocking_read() {}
    virtual void poll_input(InputEvents& events) = 0;
    // max_ms is kUntilInput only for a backend whose wait_slice_ms() asks
    // for it: the wait then ends on input alone.
    virtual void wait_input(InputEvents& events, int max_ms) = 0;
    // How long one wait_input() may last where the program has nothing to do
    // but wait: at a key read, and within a delay. A backend that has work
    // of its own every display frame (a window: its notes, its held breaks)
    // keeps frame_ms, and the program comes back that often. One whose wait
    // ends on the input itself (the browser's) may ask for more, or for
    // kUntilInput: a key read then waits for the input alone, and a delay for
    // its time; what the program drew is presented before such a wait.
    static constexpr int kUntilInput = -1;
    virtual int wait_slice_ms(int frame_ms) const { return frame_ms; }
    virtual void tone(int hz) = 0;
    virtual uint64_t now_ms() = 0;
    virtual void sleep_ms(int ms) = 0;
    // True when no person can type: the key script is all the input there is.
    virtual bool scripted_only() const = 0;
    // Shows a note such as "saved faltwerk-0001.png" beside the screen. A
    // lasting note stays until another lasting note replaces it ("" for
    // none); a passing one shows for a few seconds, then the lasting one
    // again.
    virtual void show_note(const std::string& /*note*/, bool /*lasting*/) {}
    // Shows which keys do what in the program's present state, such as the
    // keys that move in time while a run is paused ("" for none). It stays
    // until the next hint; notes are shown beside it.
    virtual void show_hint(const std::string& /*hint*/) {}
    // Tells what the program waits for now: called when the program starts
    // to wait and the wait differs from the last one told.
    virtual void show_wait(const Wait& /*wait*/) {}
    // Tells the texts to be seen on the screen, one entry per line in
    // reading order (a menu's lines, the panels' lines, the windows'
    // names; see platform/graphics/screen_text.h), for those who cannot see
    // it: called when the program waits for a key and they differ from the
    // last ones told, and now and then while a run waits for keys.
    virtual void show_text(const std::vector<std::string>& /*lines*/) {}
};

// The standard 16 colours as 0xRRGGBB, shared by every backend.
extern const uint32_t kPalette[16];

}  // namespace fwk
