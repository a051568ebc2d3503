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
//   [ ] blocking_read() the program is about to wait for a key; optional
//   [ ] poll_input()    collect pending input without waiting
//   [ ] wait_input()    wait up to a number of milliseconds for input
//   [ ] wait_slice_ms() how long one wait may last when the program has
//                       nothing else to do; optional (a display frame)
//   [ ] tone()          sound a square wave at a frequency; 0 is silence
//   [ ] now_ms()        a millisecond clock
//   [ ] sleep_ms()      let that much time pass
//   [ ] scripted_only() whether the key script is all the input there is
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
// The backends: WindowBackend (SDL2, the desktop), HeadlessBackend (tests
// and tools: no window, a virtual clock), BrowserBackend (the page's
// canvas), and CaptureBackend, which wraps one of the others, passes every
// call on and adds pictures and recordings of what is presented. Each call
// below says what it promises and what it expects, and where they differ.
//
// Rules for every call:
// - One thread. The program makes every call from its one thread, and a
//   backend hands everything back through return values and InputEvents,
//   never calling into the screens or the console layer. The window
//   backend's speaker runs on SDL's audio thread; that thread shares with
//   tone() one atomic frequency (and the sample rate, fixed before it
//   starts) and nothing else, and no call below runs on it. The page's
//   handlers in the browser run only while the program yields inside a
//   call (see "Blocking").
// - Open and closed. present(), blocking_read(), poll_input(),
//   wait_input(), show_wait() and show_text() come only between an open()
//   that returned true and close(). tone(), now_ms(), sleep_ms(),
//   scripted_only(), wait_slice_ms(), show_note() and show_hint() may come at
//   any time, before open() (--record's note) and after close() (the beep of
//   a fatal exit sounds once text mode is back), and must work then.
// - Blocking. Only wait_input() and sleep_ms() wait for time to pass. open()
//   may take the window system's time to connect, and the window backend's
//   first tone() or wait_input() the time to find an audio device; close(),
//   present() and blocking_read() may write a file (a recording, a
//   snapshot). In the
//   browser (Asyncify) a call that waits, or that stores a file the page
//   handed over (poll_input()), yields to the browser: that is when the
//   page's key, pointer and upload handlers run.
// - Failing. After a successful open() nothing a backend shows or captures
//   stops the program, with one exception: the headless backend ends the
//   run with status 1 when a snapshot (--snap) cannot be written, in
//   blocking_read() or close(), through fwk::end_program (base/ending.h):
//   the ending travels up to main, so a caller of those two must let it
//   pass.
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

    // Makes the display ready; true when it is. Called by initgraph at
    // start-up; true again when already open. On false nothing is shown, the
    // program ends with the fatal graphics message, and open_failure() says
    // why. Window: starts SDL's video and makes the window (the display's
    // connection may take a while); false without a display, or when SDL
    // falls back to a driver that shows nothing (dummy, offscreen) that
    // SDL_VIDEODRIVER did not ask for. Headless, browser: always true.
    // Capture: the inner backend's.
    virtual bool open() = 0;
    // Why the last open() failed, as the window system said it (the window
    // backend's "no window: " and SDL_GetError()); "" when it did not fail
    // or the backend cannot fail.
    virtual std::string open_failure() const { return {}; }
    // Gives the display back: after it the terminal is the program's again
    // (restorecrtmode, on every ending). Safe to call twice, and without
    // open(). The page presented just before it is what the backend keeps:
    // the headless backend writes it as the last snapshot, a recording ends
    // on it. Window: the window goes, the tone stops; the audio device stays
    // until the backend is destroyed. Browser: the canvas keeps its last
    // picture, the tone stops. Capture: writes the recording that runs
    // (which may take a moment), then closes the inner backend.
    virtual void close() = 0;
    // Shows pixels: 640 x 350 colour indices (kPalette), row by row, the low
    // four bits counting. Called at every wait of the program, at most once
    // per display frame unless a key read, a long wait or close() forces it
    // (so the picture is up to date before anything waits), and most
    // calls bring an unchanged page and must cost little (window and
    // browser compare the rows with the page they show and draw only the
    // changed ones). Never waits for the display.
    //
    // pixels is one of the graphics layer's two pages, which live as long
    // as the program: the pointer stays valid after the call, but the
    // program goes on drawing into it, so what was presented is only there
    // during the call. Window and browser copy it then. Headless and capture
    // keep the pointer and read the page later, as it is by then: the
    // snapshot in blocking_read() and close(), which come right after a
    // present() and so see what it showed; F12 and a new recording's first
    // frame at the next poll, with whatever the program drew since. Capture
    // also adds the page to a recording that runs, stamped with now_ms().
    virtual void present(const uint8_t* pixels) = 0;
    // The program is about to wait in a key read (getch), with the page just
    // presented and show_wait() and show_text() told; once per key read.
    // Headless: writes the snapshot (--snap) and calls the tests' hook.
    // Browser: tells the page, which counts the key reads. Capture: marks
    // the wait in a recording that runs (the frame waited at is always
    // kept). Window: nothing.
    virtual void blocking_read() {}
    // Adds what the user did since the last call to events, in the order it
    // happened, without waiting: key codes as getch gives them (0 and a scan
    // code for an extended key, from the shared key map), pointer events in
    // screen coordinates, control_break, quit (the window closed), F12 and
    // Shift+F12 (counted; the capture backend takes them out). events may
    // already hold input the program has not read: a backend adds to it, and
    // sets control_break only while it is clear, holding a second
    // Control-Break (and what came after it) back until the first has been
    // handled. Window: SDL's event queue, and a window that was uncovered or
    // resized drawn again. Browser: the keys, pointer events and files the
    // page queued; a file is stored in the program's folder here, which may
    // yield. Headless: nothing, ever (its keys come from the key script,
    // which the console layer reads).
    virtual void poll_input(InputEvents& events) = 0;
    // As poll_input(), after waiting until there is input or max_ms have
    // passed on now_ms()'s clock, whichever comes first. It may also come
    // back early with nothing (a window event woke it): the caller looks at
    // the clock and waits again. max_ms 0: no wait. max_ms is kUntilInput
    // only for a backend whose wait_slice_ms() asks for it: the wait then
    // ends on input alone. Window: SDL_WaitEventTimeout, then the poll; the
    // first wait also opens the audio device. Headless: moves the virtual
    // clock on by max_ms at once; nothing arrives. Browser: yields to the
    // browser until the page hands over a key, a pointer event or a file, or
    // the time is up (a hidden tab's clock stands still, so a timed wait
    // lasts until the tab is shown again).
    virtual void wait_input(InputEvents& events, int max_ms) = 0;
    // How long one wait_input() may last where the program has nothing to do
    // but wait: at a key read, and within a delay. A backend that has work
    // of its own every display frame (a window: its notes, its held breaks)
    // keeps frame_ms, and the program comes back that often. One whose wait
    // ends on the input itself (the browser's) may ask for more, or for
    // kUntilInput: a key read then waits for the input alone, and a delay for
    // its time; what the program drew is presented before such a wait.
    // Window, headless: frame_ms. Browser: kUntilInput. Capture: the inner
    // backend's.
    static constexpr int kUntilInput = -1;
    virtual int wait_slice_ms(int frame_ms) const { return frame_ms; }
    // Sounds a square wave of hz hertz from now until the next tone(); hz 0
    // is silence. Returns at once: the program times a tone by
    // delay() between tone(hz) and tone(0). Where no sound can be made, the
    // tone is silent, never an error. Window: opens the audio device at the
    // first tone (finding it may take a moment) and hands the frequency to
    // SDL's audio thread through an atomic. Headless: silent; counts each
    // tone with its length on the virtual clock, for tests. Browser: the
    // page's oscillator, silent until the first key press or touch lets the
    // browser start audio.
    virtual void tone(int hz) = 0;
    // The time in milliseconds on a clock that never goes back, from an
    // arbitrary start; the program paces the slide and times delays,
    // blinking and notes by it. Window: SDL_GetTicks64, real time. Headless:
    // a virtual clock from 0 that moves only in wait_input() and sleep_ms(),
    // by exactly the time asked for, so tests never sleep. Browser: the
    // browser's monotonic clock less the time the tab was hidden (it stands
    // still there). Capture: the inner backend's.
    virtual uint64_t now_ms() = 0;
    // Lets ms milliseconds pass on now_ms()'s clock without looking at input
    // (what arrives meanwhile waits for the next poll); ms <= 0 returns at
    // once. The console layer uses it only where nobody can type (scripted
    // runs) or graphics are not open; elsewhere it waits in wait_input().
    // Window: SDL_Delay, the thread blocked. Headless: the virtual clock
    // moves on. Browser: yields to the browser for that long.
    virtual void sleep_ms(int ms) = 0;
    // True when no person can type: the key script is all the input there
    // is, and a key read past its end ends the run (status 3). Headless:
    // true. Window, browser: false. Capture: the inner backend's.
    virtual bool scripted_only() const = 0;
    // Shows a note such as "saved faltwerk-0001.png" beside the screen. A
    // lasting note stays until another lasting note replaces it ("" for
    // none); a passing one shows for a few seconds, then the lasting one
    // again. May come before open() (the note of --record), and is then
    // shown once the display is there. Window: the title. Others: nothing.
    virtual void show_note(const std::string& /*note*/, bool /*lasting*/) {}
    // Shows which keys do what in the program's present state, such as the
    // keys that move in time while a run is paused ("" for none). It stays
    // until the next hint; notes are shown beside it. Window: the title.
    // Browser: the line under the canvas. Headless: kept for tests.
    virtual void show_hint(const std::string& /*hint*/) {}
    // Tells what the program waits for now: called when the program starts
    // to wait and the wait differs from the last one told. Browser: handed
    // to the page for its buttons. Headless: kept for tests. Window: nothing.
    virtual void show_wait(const Wait& /*wait*/) {}
    // Tells the texts to be seen on the screen, one entry per line in
    // reading order (a menu's lines, the panels' lines, the windows'
    // names; see platform/graphics/screen_text.h), for those who cannot see
    // it: called when the program waits for a key and they differ from the
    // last ones told, and now and then while a run waits for keys. Browser:
    // the page's live region for screen readers. Headless: kept for tests.
    // Window: nothing.
    virtual void show_text(const std::vector<std::string>& /*lines*/) {}
};

// The standard 16 colours as 0xRRGGBB, shared by every backend.
extern const uint32_t kPalette[16];

}  // namespace fwk
