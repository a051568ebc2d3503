// A recording of the screen as an animated GIF: every page the program shows,
// with the time it was shown, written as it comes.
//
// Frames hold only the rectangle that changed since the frame before (pixels
// inside it that did not change are transparent: a colour none of the
// changed ones has), in the standard 16 colours, looping for ever. Timing
// follows the clock the pages came with (real time in a window, the virtual
// clock of a headless run) on the recording's own time line:
//   - a pause longer than kLongestPauseMs (a key wait, a paused slide) counts
//     as kLongestPauseMs, so the animation never stalls;
//   - with hold_key_waits (a headless run, where waiting for a key takes no
//     time) every key wait adds kLongestPauseMs, so that a viewer can read
//     the screen the program waited at;
//   - a frame lasts at least kShortestFrameMs, about 33 frames a second:
//     smooth enough for the slide (whose steps come every 18 ms at Novice)
//     at two thirds of the size a frame every 20 ms would take; GIF viewers
//     show frames shorter than 20 ms far too long anyway. A frame that would
//     fall further behind its time than that replaces the one before it
//     instead, except the frame of a key wait, which is always kept.
// Delays are whole hundredths of a second, rounded so that they add up to
// the time line, not frame by frame.
//
// The file is written through the safe-replace routine: it takes its name
// only when the recording was closed without a failure, and an old file of
// that name stays as it was until then.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/out/gif_lzw.h"

namespace fwk {

// False in a build without a GIF library (the browser's).
bool gif_recording_available();

class GifRecording {
   public:
    static constexpr uint64_t kLongestPauseMs = 2000;
    static constexpr uint64_t kShortestFrameMs = 30;

    GifRecording();
    // Drops a recording still open; its file is not written.
    ~GifRecording();
    GifRecording(const GifRecording&) = delete;
    GifRecording& operator=(const GifRecording&) = delete;

    // Creates the file (once per recording). False, with error() set, when it cannot be created
    // at all (a missing folder, a directory, no permission).
    bool open(const std::string& path, bool hold_key_waits);
    bool is_open() const { return out_ != nullptr; }
    const std::string& path() const { return path_; }

    // A page of 640 x 350 colour indices shown at time ms.
    // The program waits for a key at time ms.
    // Both return false when a write failed: the recording is then dropped
    // (its file not written) and error() tells why.
    bool frame(const uint8_t* page, uint64_t ms);
    bool key_wait(uint64_t ms);
    // Writes the last frame, lasting until ms, and puts the file in place.
    bool close(uint64_t ms);

    // errno of the failure, 0 when there was none.
    int error() const { return error_; }
    int frames_written() const { return frames_written_; }

   private:
    struct Output;

    void advance(uint64_t ms);
    bool emit(uint64_t end_ms);
    bool write_frame(int delay_cs);
    bool fail(int error);

    std::unique_ptr<Output> out_;
    std::string path_;
    bool hold_key_waits_ = false;
    int error_ = 0;

    bool started_ = false;           // the first page has come
    uint64_t last_clock_ms_ = 0;     // the clock at the last page or key wait
    uint64_t line_ms_ = 0;           // the recording's time line at that moment
    std::vector<uint8_t> pending_;   // the page shown now, not yet written
    uint64_t pending_from_ms_ = 0;   // when it starts on the time line
    bool pending_key_wait_ = false;  // the program waited for a key on it
    std::vector<uint8_t> shown_;     // the picture the frames written so far give
    std::vector<uint8_t> dirty_;     // rows of pending_ that may differ from shown_
    std::vector<int> changed_rows_;  // rows of the page that came last, changed
    bool shown_any_ = false;
    uint64_t written_cs_ = 0;  // sum of the delays written
    GifLzw lzw_;
    std::vector<uint32_t> changes_;  // where the frame being written changed
    int frames_written_ = 0;
};

}  // namespace fwk
