// Capturing the screen, around any backend: pictures of the screen (F12) and
// GIF recordings of everything shown (--record FILE, Shift+F12). It passes
// every call on to the backend it wraps and sees only the pages presented
// and the times they came, so it works the same in a window and headless.
//
//   F12         the visible page as faltwerk-NNNN.png in the current folder
//               (the first free number), exactly as --snap writes a page
//   Shift+F12   starts a recording into faltwerk-NNNN.gif, or stops the one
//               running (the --record one too)
//
// Each is confirmed, or its failure shown, with a note beside the screen
// (the window's title); a recording running is a lasting note. A failure
// never stops the program: a recording that cannot be written is dropped
// (its old file, if any, kept) and the program goes on. Failures are also
// told on standard error, and failed() lets a headless run end with status 1.
//
// Implements (see backend.h), each by passing the call on to the backend it
// wraps and adding:
//   [x] close()       the recording that runs written first (it may take a
//                     moment), then the inner backend closed
//   [x] present()     keeps the pointer to the page (for F12 and a new
//                     recording's first frame) and adds the page to the
//                     recording that runs, at the inner clock's time
//   [x] blocking_read() the key wait marked in the recording that runs
//   [x] poll_input()  F12 and Shift+F12 taken out of the input and acted on
//   [x] wait_input()  the same
//   [x] open(), open_failure(), wait_slice_ms(), tone(), now_ms(),
//       sleep_ms(), scripted_only(), show_note(), show_hint(), show_wait(),
//       show_text(): the inner backend's, nothing added
//   Its own notes (saved, recording, failed) go to the inner show_note().
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/backends/backend.h"

namespace fwk {

class GifRecording;

class CaptureBackend : public Backend {
   public:
    explicit CaptureBackend(std::unique_ptr<Backend> inner);
    ~CaptureBackend() override;

    // Records everything shown from now on into path (--record from the
    // start, Shift+F12), with a lasting note that says so. False, with errno
    // in error, when the file cannot be created at all.
    bool record(const std::string& path, int* error);
    bool recording() const;
    // Writes the recording that runs, if any.
    void finish_recording();
    // A picture or a recording could not be written.
    bool failed() const { return failed_; }

    bool open() override { return inner_->open(); }
    std::string open_failure() const override { return inner_->open_failure(); }
    // Ends a recording that runs (the file is written), then the backend.
    void close() override;
    void present(const uint8_t* pixels) override;
    void blocking_read() override;
    void poll_input(InputEvents& events) override;
    void wait_input(InputEvents& events, int max_ms) override;
    int wait_slice_ms(int frame_ms) const override { return inner_->wait_slice_ms(frame_ms); }
    void tone(int hz) override { inner_->tone(hz); }
    uint64_t now_ms() override { return inner_->now_ms(); }
    void sleep_ms(int ms) override { inner_->sleep_ms(ms); }
    bool scripted_only() const override { return inner_->scripted_only(); }
    void show_hint(const std::string& hint) override { inner_->show_hint(hint); }
    void show_wait(const Wait& wait) override { inner_->show_wait(wait); }
    void show_text(const std::vector<std::string>& lines) override { inner_->show_text(lines); }
    void show_note(const std::string& note, bool lasting) override {
        inner_->show_note(note, lasting);
    }

    // F12 and Shift+F12 (also for tests).
    void screenshot();
    void toggle_recording();

   private:
    void take_capture_keys(InputEvents& events);
    void stop_recording();
    void recording_failed();
    void report_failure(const std::string& what, const std::string& name, int error);

    std::unique_ptr<Backend> inner_;
    std::unique_ptr<GifRecording> recording_;
    const uint8_t* shown_ = nullptr;  // the page presented last
    bool failed_ = false;
};

// The first name prefix-0001.extension, prefix-0002.extension, ... that
// names nothing yet; empty when all up to 99999 are taken.
std::string first_free_name(const std::string& prefix, const std::string& extension);

}  // namespace fwk
