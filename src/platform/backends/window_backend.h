// Window backend: SDL2. The page is shown in a resizable window with the 4:3
// shape of the monitor it was drawn for, scaled with nearest-neighbour
// sampling (crisp pixels) and letterboxed in black. Keys arrive as getch
// codes, tones are a square wave on the default audio device.
//
// Implements (see backend.h):
//   [x] open()        video (+ audio when there is a device), a window titled
//                     "Faltwerk" sized for the desktop; false without a display
//   [x] close()       the window destroyed (the speaker stays until the
//                     backend itself goes); safe to call twice
//   [x] present()     colour indices through kPalette, scaled into the
//                     window's surface; only the rows that changed are drawn
//                     and sent to the display
//   [x] poll_input()  keys, Control-Break and window close, without waiting
//   [x] wait_input()  the same, waiting up to max_ms for the first event
//   [x] tone()        square wave; silent when no audio device could be opened
//   [x] now_ms()      SDL_GetTicks64
//   [x] sleep_ms()    SDL_Delay (the console layer pumps input around it)
//   [x] show_note()   in the window's title, "Faltwerk - NOTE"; a passing
//                     note for kPassingNoteMs
//   [x] show_hint()   in the title after the name and any note,
//                     "Faltwerk - HINT", arrows written "<-" and "->"
//   [ ] blocking_read() nothing to do: the window is always up to date
//   scripted_only() is false: a person can type.
//
// Keys: SDL's key symbols name the keys of the shared key map (keymap.h),
// which gives their codes, Control-Break (Ctrl+C, Ctrl+Break, Pause), the
// full-screen key F11 and the capture keys F12 and Shift+F12 (passed on in
// the input events); text arrives as typed (SDL_TEXTINPUT, so Shift+1 is
// '!'), the keypad's keys as extended keys with Num Lock off. Closing the
// window raises quit.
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

    SDL_Window* window_ = nullptr;
    bool open_ = false;

    ShownPage shown_;            // the page last drawn, for expose and resize
    bool needs_render_ = false;  // the whole window must be drawn again
    bool dirty_ = false;         // page rows not yet drawn into the window
    int dirty_top_ = 0;          // the first and last of those rows
    int dirty_bottom_ = 0;
    std::vector<int> columns_;  // page column shown by each window column
    int surface_w_ = 0;         // the window surface's size at the last render
    int surface_h_ = 0;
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
