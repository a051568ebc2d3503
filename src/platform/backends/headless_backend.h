// Headless backend: no window and no sound. Time is a virtual clock that only
// moves when the program waits, so tests never sleep. With a snapshot folder
// it writes the visible page as 0001.png, 0002.png, ... each time the program
// waits for a key, and once more when graphics end; a snapshot that cannot be
// written ends the run with a message naming it and why, and status 1. Given
// a source of the screen's texts, each snapshot NNNN.png gets the texts of
// that screen beside it as NNNN.txt, one line each (tests find a screen by
// what it says rather than by its number).
//
// Implements (see backend.h):
//   [x] open()        nothing to make ready: always true
//   [x] close()       the last snapshot (the page presented last); safe to
//                     call twice
//   [x] present()     keeps the pointer to the page, read at the next
//                     snapshot and by the tests' hook
//   [x] blocking_read() a snapshot, and the tests' key wait hook
//   [x] poll_input()  nothing ever arrives: the keys are the key script's,
//                     which the console layer reads
//   [x] wait_input()  the virtual clock moves on by max_ms at once
//   [x] tone()        silent; each tone counted with its length on the
//                     virtual clock (sounds())
//   [x] now_ms()      the virtual clock, from 0
//   [x] sleep_ms()    the virtual clock moves on by ms
//   [x] show_hint()   kept for tests to read (hint())
//   [x] show_wait()   the last 16 kept for tests to read (recent_waits())
//   [x] show_text()   kept for tests to read (text())
//   [ ] open_failure() not needed: open() cannot fail
//   [ ] wait_slice_ms() the default: a wait costs no time anyway
//   [ ] show_note()   not needed: nobody sees a note
//   scripted_only() is true: the key script is all the input there is.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/backends/backend.h"

namespace fwk {

class HeadlessBackend : public Backend {
   public:
    explicit HeadlessBackend(std::string snap_dir = "");

    bool open() override;
    void close() override;
    void present(const uint8_t* pixels) override;
    void blocking_read() override;
    void poll_input(InputEvents&) override {}
    void wait_input(InputEvents&, int max_ms) override { clock_ms_ += max_ms; }
    void tone(int hz) override;
    uint64_t now_ms() override { return clock_ms_; }
    void sleep_ms(int ms) override { clock_ms_ += ms > 0 ? ms : 0; }
    bool scripted_only() const override { return true; }
    void show_hint(const std::string& hint) override { hint_ = hint; }
    // The hint last shown (what a window's title would say after the name).
    const std::string& hint() const { return hint_; }
    void show_wait(const Wait& wait) override;
    // The wait last told, the last few told (oldest first), and how many
    // were told.
    const Wait& wait() const { return recent_waits_.back(); }
    const std::deque<Wait>& recent_waits() const { return recent_waits_; }
    int waits_told() const { return waits_told_; }
    void show_text(const std::vector<std::string>& lines) override { text_ = lines; }
    // The screen's texts last told.
    const std::vector<std::string>& text() const { return text_; }

    // The sounds heard since the last clear_tones: a frequency held from
    // one tone call until the next. Counted, not logged, so that a run of
    // millions of invalid keys (each one beeps) keeps its size: all sounds,
    // those of one frequency, those of one frequency and length.
    uint64_t sounds() const;
    uint64_t sounds(int hz) const;
    uint64_t sounds(int hz, uint64_t ms) const;
    void clear_tones() { heard_.clear(); }
    int snapshots_written() const { return snap_count_; }
    // The texts on the visible page now, asked for at every snapshot once
    // set; the backend itself knows nothing of what the pixels say.
    void set_snap_text(std::function<std::vector<std::string>()> source) {
        snap_text_ = std::move(source);
    }
    // Called with the visible page each time the program waits for a key,
    // so that tests can look at a screen while it waits.
    void set_key_wait_hook(std::function<void(const uint8_t* pixels)> hook) {
        key_wait_hook_ = std::move(hook);
    }

   private:
    void snapshot();
    bool write_snap_text(const std::string& path, int* error);

    std::string snap_dir_;
    const uint8_t* shown_ = nullptr;
    uint64_t clock_ms_ = 0;
    std::map<std::pair<int, uint64_t>, uint64_t> heard_;  // (hz, ms) to how often
    int sounding_hz_ = 0;
    uint64_t sounding_since_ = 0;
    int snap_count_ = 0;
    bool snap_failed_ = false;
    bool open_ = false;
    std::function<void(const uint8_t*)> key_wait_hook_;
    std::function<std::vector<std::string>()> snap_text_;
    std::string hint_;
    std::deque<Wait> recent_waits_{Wait{}};
    int waits_told_ = 0;
    std::vector<std::string> text_;
};

}  // namespace fwk
