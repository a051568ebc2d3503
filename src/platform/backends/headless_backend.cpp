/*
 * Stands in for a screen with a virtual clock that moves only on waits and sleeps, and writes a
 * snapshot at each key wait and once at close. Tones are not played but counted in a map keyed by
 * frequency and length, and waits, hints and texts are kept for tests to read.
 */
#include "platform/backends/headless_backend.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/ending.h"
#include "platform/out/png_writer.h"
#include "platform/out/printable.h"
#include "platform/out/replace_file.h"

namespace fwk {

HeadlessBackend::HeadlessBackend(std::string snap_dir) : snap_dir_(std::move(snap_dir)) {}

bool HeadlessBackend::open() {
    open_ = true;
    return true;
}

void HeadlessBackend::close() {
    // open_ makes a second close a no-op, so it writes no second final snapshot.
    if (!open_) return;
    open_ = false;
    snapshot();
}

void HeadlessBackend::present(const uint8_t* pixels) {
    shown_ = pixels;
}

void HeadlessBackend::tone(int hz) {
    // A tone ends the one before it: tone(440) at 100 ms, then tone(0) at 350 ms, counts (440,
    // 250) once. A tone still held is never counted.
    if (sounding_hz_ != 0) ++heard_[{sounding_hz_, clock_ms_ - sounding_since_}];
    sounding_hz_ = hz;
    sounding_since_ = clock_ms_;
}

uint64_t HeadlessBackend::sounds() const {
    uint64_t n = 0;
    for (const auto& [sound, times] : heard_) n += times;
    return n;
}

uint64_t HeadlessBackend::sounds(int hz) const {
    uint64_t n = 0;
    for (const auto& [sound, times] : heard_) n += sound.first == hz ? times : 0;
    return n;
}

uint64_t HeadlessBackend::sounds(int hz, uint64_t ms) const {
    const auto it = heard_.find({hz, ms});
    return it == heard_.end() ? 0 : it->second;
}

void HeadlessBackend::show_wait(const Wait& wait) {
    // At most 16 are kept, the oldest dropped; the deque starts with one default Wait, so wait()
    // always has one to return.
    if (recent_waits_.size() == 16) recent_waits_.pop_front();
    recent_waits_.push_back(wait);
    ++waits_told_;
}

void HeadlessBackend::blocking_read() {
    if (key_wait_hook_ && shown_) key_wait_hook_(shown_);
    snapshot();
}

// A snapshot that cannot be written ends the run: a test or a tool that
// asked for pictures must not go on without them.
void HeadlessBackend::snapshot() {
    if (snap_dir_.empty() || !shown_ || snap_failed_) return;
    char name[16];
    // The number is taken before writing, so snapshots start at 0001 and a failed write still uses
    // its number.
    std::snprintf(name, sizeof name, "%04d", ++snap_count_);
    std::string path = snap_dir_ + "/" + name + ".png";
    int error = 0;
    if (write_page_png(path, shown_, &error)) {
        // path now names the text file, so a failure here is reported under that name.
        path = snap_dir_ + "/" + name + ".txt";
        // Without a text source the picture alone is enough.
        if (!snap_text_ || write_snap_text(path, &error)) return;
    }
    snap_failed_ = true;
    end_program(1, "cannot write the snapshot " + printable(path) + ": " + std::strerror(error));
}

bool HeadlessBackend::write_snap_text(const std::string& path, int* error) {
    file_replacement file;
    if (file.open(path)) {
        for (const std::string& line : snap_text_()) {
            std::fputs(line.c_str(), file.file());
            std::fputc('\n', file.file());
        }
        if (file.commit()) return true;
    }
    *error = file.error();
    return false;
}

}  // namespace fwk
