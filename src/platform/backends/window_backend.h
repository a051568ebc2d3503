// Window backend: SDL2. The page is shown in a resizable window with the 4:3
// shape of the monitor it was drawn for, scaled with nearest-neighbour
// sampling (crisp pixels) and letterboxed in black. Keys arrive as getch
// codes, pointing as pointer events in page coordinates, tones are a square
// wave on the default audio device.
//
// Implements (see backend.h):
//   [x] open()        video (+ audio when there is a device), a window titled
//                     "Faltwerk" sized for the desktop; false without a display
//   [x] open_failure() "no window: " and SDL's own words (SDL_GetError); when
//                     SDL fell back to a driver that shows nothing, "no
//                     display found" and the display variables it had
//   [x] close()       the window destroyed (the speaker stays until the
//                     backend itself goes); safe to call twice
//   [x] present()     colour indices through kPalette, scaled into the
//                     window's surface; only the rows that changed are drawn
//                     and sent to the display
//   [x] poll_input()  keys, pointing, Control-Break and window close, without
//                     waiting
//   [x] wait_input()  the same, waiting up to max_ms for the first event
//   [x] tone()        square wave; silent when no audio device could be opened
//   [x] now_ms()      SDL_GetTicks64
//   [x] sleep_ms()    SDL_Delay (the console layer pumps input around it)
//   [x] show_note()   in the window's title, "Faltwerk - NOTE"; a passing
//                     note for kPassingNoteMs
//   [x] show_hint()   in the title after the name and any note,
//                     "Faltwerk - HINT", arrows written "<-" and "->"
//   [ ] blocking_read() nothing to do: the window is always up to date
//   [ ] show_wait()   nothing to do: the keyboard and the mouse are there
//   [ ] show_text()   nothing to do: the desktop window gives no screen
//                     reader its texts
//   scripted_only() is false: a person can type.
//
// Keys: SDL's key symbols name the keys of the shared key map (keymap.h),
// which gives their codes, Control-Break (Ctrl+C, Ctrl+Break, Pause), the
// full-screen key F11 and the capture keys F12 and Shift+F12 (passed on in
// the input events); text arrives as typed (SDL_TEXTINPUT, so Shift+1 is
// '!'), the keypad's keys as extended keys with Num Lock off. Closing the
// window raises quit.
//
// Pointing (WindowPointer below), in the order it happens among the keys:
//   [x] mouse         moves, the left, middle and right buttons (1, 2, 3),
//                     the wheel in notches (forward positive, whichever way
//                     the system turns it), leaving the window
//   [x] scaling       each point is the page pixel the window shows there:
//                     the letterbox and nearest-neighbour scaling undone at
//                     any window size and in full screen, in pixels where a
//                     high-density display has more of them than points; the
//                     black bars lie off the page (below 0 or beyond 639/349)
//   [x] touch         one finger is the left button, pressed where it landed
//                     once it moves, lifts or has rested kTwoFingerMs; a
//                     second finger while the first is down is a right click
//                     (Escape) and the rest of that touch is ignored; the
//                     last finger lifted leaves (as the browser page does)
//   [x] no doubles    SDL's mouse events made from touch are dropped, and SDL
//                     makes no touch from the mouse
//   [ ] pen           nothing of its own: SDL2 hands a pen on as the mouse
//                     (or, where the system reports it so, as a finger)
//   Nothing is polled for pointing: a pointer at rest costs nothing.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/backends/backend.h"
#include "platform/backends/shown_page.h"

struct SDL_Window;
union SDL_Event;

namespace fwk {

// Where the page lies in a window surface of w x h pixels: the largest 4:3
// rectangle, centred; the rest are black bars.
struct PageArea {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
};
PageArea letterbox_4_3(int w, int h);

// The page column (row) drawn at column x (row y) of a page area w wide (h
// high), nearest-neighbour; outside the area the count goes on past the
// page's edges.
int page_column(int x, int w);
int page_row(int y, int h);

// A window's size in the system's points (where mouse and touch report) and
// in the pixels of its surface (where the page is drawn); on a high-density
// display there are more pixels than points.
struct WindowSize {
    int points_w = 0;
    int points_h = 0;
    int pixels_w = 0;
    int pixels_h = 0;
};

struct PagePoint {
    int x = 0;
    int y = 0;
    bool operator==(const PagePoint&) const = default;
};

// The page pixel shown at (x, y) in window points (fractions allowed: a
// mouse at point (3, 4) covers 3.0-4.0 and is taken at 3.5, 4.5). In the
// black bars the result lies off the page; with no page shown at all,
// (-1, -1).
PagePoint window_to_page(const WindowSize& size, double x, double y);

// SDL's mouse, wheel, finger and window-leave events as pointer events in
// page coordinates. Holds what a touch needs to be told apart from a
// two-finger tap: the first finger's press is held back until it moves,
// lifts or has been down kTwoFingerMs, so that a second finger landing
// soon after it makes the whole touch a right click, with no click first.
class WindowPointer {
   public:
    // A second finger this soon after the first is a two-finger tap.
    static constexpr uint32_t kTwoFingerMs = 100;
    // A finger held back may stray this far (in page pixels, either way)
    // and still not be moving.
    static constexpr int kTapSlop = 3;

    // True when the event is pointing (and then it is handled); size is the
    // window's at that moment.
    bool handle(const SDL_Event& e, const WindowSize& size, InputEvents& events);
    // The time now (SDL's milliseconds): a finger held back long enough is
    // pressed. Called at every poll; costs nothing without a finger down.
    void tick(uint32_t now_ms, InputEvents& events);

   private:
    struct Finger {
        int64_t touch = 0;
        int64_t id = 0;
        bool operator==(const Finger&) const = default;
    };
    void finger_down(const Finger& f, PagePoint at, uint32_t ms, InputEvents& events);
    void finger_motion(const Finger& f, PagePoint at, uint32_t ms, InputEvents& events);
    void finger_up(const Finger& f, PagePoint at, uint32_t ms, InputEvents& events);
    // The held-back press goes out: down where the finger landed, then to
    // where it is.
    void press_first(InputEvents& events);
    bool first_counts(const Finger& f) const;

    PagePoint mouse_at_;           // the mouse's last point, where the wheel turns
    std::vector<Finger> fingers_;  // on the screen now
    Finger first_;                 // the finger that began the touch
    PagePoint landed_;             // where it landed
    uint32_t landed_ms_ = 0;       // and when
    PagePoint touch_at_;           // where it is now
    bool pressed_ = false;         // its press went out
    bool touch_over_ = false;      // a two-finger tap took the rest of the touch
};

class WindowBackend : public Backend {
   public:
    WindowBackend() = default;
    ~WindowBackend() override;
    WindowBackend(const WindowBackend&) = delete;
    WindowBackend& operator=(const WindowBackend&) = delete;

    bool open() override;
    void close() override;
    void present(const uint8_t* pixels) override;
    void poll_input(InputEvents& events) override;
    void wait_input(InputEvents& events, int max_ms) override;
    void tone(int hz) override;
    uint64_t now_ms() override;
    void sleep_ms(int ms) override;
    bool scripted_only() const override { return false; }
    std::string open_failure() const override { return open_failure_; }
    void show_note(const std::string& note, bool lasting) override;
    void show_hint(const std::string& hint) override;

    static constexpr uint64_t kPassingNoteMs = 4000;

   private:
    void handle(const SDL_Event& e, InputEvents& events);
    void handle_key(const SDL_Event& e, InputEvents& events);
    void handle_text(const char* utf8, InputEvents& events);
    // Draws the changed rows of the page into the window, or the whole
    // window when it needs it.
    void render();
    // Page rows top ... bottom must be drawn into the window again.
    void mark_dirty(int top, int bottom);
    void toggle_fullscreen();
    void show_title(const std::string& note);
    void open_audio();
    static void audio_callback(void* self, uint8_t* stream, int len);
    WindowSize window_size();

    SDL_Window* window_ = nullptr;
    bool open_ = false;
    std::string open_failure_;  // why open() last failed, in SDL's words

    ShownPage shown_;            // the page last drawn, for expose and resize
    bool needs_render_ = false;  // the whole window must be drawn again
    bool dirty_ = false;         // page rows not yet drawn into the window
    int dirty_top_ = 0;          // the first and last of those rows
    int dirty_bottom_ = 0;
    std::vector<int> columns_;  // page column shown by each window column
    int surface_w_ = 0;         // the window surface's size at the last render
    int surface_h_ = 0;
    WindowPointer pointer_;
    bool drop_text_c_ = false;  // the text event that follows Ctrl+C
    int held_breaks_ = 0;       // Control-Breaks not yet passed on
    std::string hint_;          // after the note in the title
    std::string shown_title_;   // the title last set, to set it only on a change
    std::string lasting_note_;
    std::string passing_note_;    // in the title when no passing note is
    uint64_t passing_until_ = 0;  // when the passing note goes; 0: none shown

    uint32_t audio_device_ = 0;
    bool audio_tried_ = false;
    int audio_rate_ = 0;
    std::atomic<int> tone_hz_{0};
    double phase_ = 0.0;  // audio thread only: position within one wave
};

}  // namespace fwk
