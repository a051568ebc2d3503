// Browser backend: WebAssembly built with emscripten and Asyncify. The page
// (web/page.js) owns a 640 x 350 canvas scaled by CSS; this backend paints
// the visible page into it, takes the keys the page hands over, sounds the
// page's square wave and waits by yielding to the browser, so the program
// keeps its blocking loops. A wait for a key yields until the key comes: a
// page whose program waits at a menu does no work at all.
//
// Implements (see backend.h):
//   [x] open()        the canvas is there once the page has started us
//   [x] close()       the canvas keeps its last picture; safe to call twice
//   [x] present()     only the rows that changed, through kPalette, into the
//                     canvas's pixels here, which the page puts into the
//                     canvas; an unchanged page costs one comparison
//   [x] poll_input()  the keys and pointer events queued by the page's
//                     handlers since the last poll, in the order they came
//                     (key codes from the shared key map)
//   [x] wait_input()  yields to the browser until the page hands over a key,
//                     a pointer event or a file, or max_ms have passed on
//                     the clock below (kUntilInput: no time limit, no timer)
//   [x] wait_slice_ms() kUntilInput: a key read with nothing else to do
//                     waits for the input alone, so an idle page does no work
//   [x] tone()        the page's speaker; silent until the first key press
//                     or touch lets the browser start audio
//   [x] now_ms()      the page's clock: the browser's monotonic clock, which
//                     stands still while the tab is hidden (a slide pauses
//                     there and goes on at its pace when it is shown again)
//   [x] sleep_ms()    yields to the browser for that long on that clock
//   [x] blocking_read() tells the page (which counts the program's key
//                     waits, so that tests know when a key has been taken)
//   [x] show_hint()   the line under the canvas (#hint)
//   [x] show_wait()   handed to the page as data (window.faltwerk.wait, the
//                     canvas's data-wait attribute and a "faltwerk-wait"
//                     event; see web/page.js) for buttons a page may offer
//   [x] show_text()   the screen's texts, handed to the page
//                     (Module.page.text), which keeps them in a live region
//                     for screen readers
//   [ ] show_note()   not needed: its notes are about pictures and
//                     recordings, which only the desktop program makes
//   [ ] open_failure() not needed: open() cannot fail
//   scripted_only() is false: a person can type.
//
// Keys reach the backend between two waits: the page calls fwk_web_key()
// (exported) from its keydown handler, which only ever runs while the
// program is yielding. The mouse, fingers and pens arrive the same way
// through fwk_web_pointer(), already in screen pixels, and the key bar's
// buttons through fwk_web_press(), as key codes: the page undoes the
// canvas's CSS scaling and turns touch gestures into buttons. Files the page
// uploads arrive the same way (fwk_web_upload()) and are written into the
// program's folder under a safe name (fwk_web_upload_name() tells the page
// that name first, so it can ask before one is taken); every file the
// program writes is handed by name to the page, which keeps it in the
// browser's storage as a record of its own.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/backends/backend.h"
#include "platform/backends/shown_page.h"

namespace fwk {

// From now on every file the program writes (a saved function file, a
// sheet written by --cases) is handed to the page, which keeps it in the
// browser's storage and offers it for download. main calls it first thing.
void keep_written_files();

class BrowserBackend : public Backend {
   public:
    BrowserBackend();
    ~BrowserBackend() override;
    BrowserBackend(const BrowserBackend&) = delete;
    BrowserBackend& operator=(const BrowserBackend&) = delete;

    bool open() override;
    void close() override;
    void present(const uint8_t* pixels) override;
    void blocking_read() override;
    void poll_input(InputEvents& events) override;
    void wait_input(InputEvents& events, int max_ms) override;
    int wait_slice_ms(int) const override { return kUntilInput; }
    void tone(int hz) override;
    uint64_t now_ms() override;
    void sleep_ms(int ms) override;
    bool scripted_only() const override { return false; }
    void show_hint(const std::string& hint) override;
    void show_wait(const Wait& wait) override;
    void show_text(const std::vector<std::string>& lines) override;

   private:
    bool open_ = false;
    ShownPage shown_;  // the page last painted into the canvas
    // That page as the canvas's pixels (kScreenWidth x kScreenHeight), which
    // the page puts into the canvas as they are, and kPalette in their form.
    std::vector<uint32_t> canvas_;
    uint32_t canvas_colours_[16] = {};
};

}  // namespace fwk
