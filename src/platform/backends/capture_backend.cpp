/*
 * Wraps another backend, passes every call on to it, and adds screenshots and GIF recordings on
 * top. present() keeps the pointer to the last page and feeds it to a running recording at the
 * inner clock's time, and the two input calls act on the F12 and Shift+F12 counts once the inner
 * backend has filled them. Every failure goes through report_failure(), which sets failed(),
 * writes to standard error and shows a note; a recording that cannot be written is dropped and the
 * program goes on.
 */
#include "platform/backends/capture_backend.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/out/gif_recording.h"
#include "platform/out/png_writer.h"
#include "platform/out/printable.h"

namespace fwk {

// "%04d" pads to four digits, so n = 3 with "faltwerk" and ".png" gives "faltwerk-0003.png", and
// from 10000 on the number has five digits. Only ENOENT counts as free: a name lstat cannot check
// for another reason is skipped, and a dangling link counts as taken.
std::string first_free_name(const std::string& prefix, const std::string& extension) {
    for (int n = 1; n <= 99999; ++n) {
        char number[8];
        std::snprintf(number, sizeof number, "%04d", n);
        const std::string name = prefix + "-" + number + extension;
        struct stat st;
        if (::lstat(name.c_str(), &st) != 0 && errno == ENOENT) return name;
    }
    return "";
}

CaptureBackend::CaptureBackend(std::unique_ptr<Backend> inner) : inner_(std::move(inner)) {}

CaptureBackend::~CaptureBackend() = default;

bool CaptureBackend::recording() const {
    return recording_ != nullptr;
}

bool CaptureBackend::record(const std::string& path, int* error) {
    auto r = std::make_unique<GifRecording>();
    if (!r->open(path, inner_->scripted_only())) {
        if (error) *error = r->error();
        return false;
    }
    recording_ = std::move(r);
    show_note("recording " + path + " (Shift+F12 stops)", true);
    return true;
}

void CaptureBackend::finish_recording() {
    if (recording_) stop_recording();
}

void CaptureBackend::close() {
    finish_recording();
    inner_->close();
}

void CaptureBackend::present(const uint8_t* pixels) {
    inner_->present(pixels);
    shown_ = pixels;
    // A failed frame drops the whole recording at once, so later presents do not try again.
    if (recording_ && !recording_->frame(pixels, inner_->now_ms())) recording_failed();
}

void CaptureBackend::blocking_read() {
    // The key wait is marked at the time before the inner backend blocks.
    if (recording_ && !recording_->key_wait(inner_->now_ms())) recording_failed();
    inner_->blocking_read();
}

void CaptureBackend::poll_input(InputEvents& events) {
    inner_->poll_input(events);
    take_capture_keys(events);
}

void CaptureBackend::wait_input(InputEvents& events, int max_ms) {
    inner_->wait_input(events, max_ms);
    take_capture_keys(events);
}

void CaptureBackend::take_capture_keys(InputEvents& events) {
    // Counting down to zero acts on every press, and leaves none for the console layer to see.
    for (; events.screenshots > 0; --events.screenshots) screenshot();
    for (; events.recording_toggles > 0; --events.recording_toggles) toggle_recording();
}

void CaptureBackend::screenshot() {
    if (!shown_) return;  // nothing on the screen yet
    const std::string name = first_free_name("faltwerk", ".png");
    int error = 0;
    // EEXIST stands for "every number up to 99999 is taken", and the note then shows the pattern
    // in place of a name.
    if (name.empty())
        error = EEXIST;
    else if (write_page_png(name, shown_, &error))
        return show_note("saved " + name, false);
    report_failure("cannot save the picture", name.empty() ? "faltwerk-NNNN.png" : name, error);
}

void CaptureBackend::toggle_recording() {
    if (recording_) return stop_recording();
    const std::string name = first_free_name("faltwerk", ".gif");
    // This value is only reported when no name is free; a failed record() writes its own error
    // here.
    int error = EEXIST;
    if (name.empty() || !record(name, &error)) {
        report_failure("cannot record into", name.empty() ? "faltwerk-NNNN.gif" : name, error);
        return;
    }
    // What is on the screen now is the first frame.
    if (shown_ && !recording_->frame(shown_, inner_->now_ms())) recording_failed();
}

void CaptureBackend::stop_recording() {
    const std::string name = recording_->path();
    const bool written = recording_->close(inner_->now_ms());
    // On a failed close, recording_failed() both drops the recording and reports it.
    if (!written) return recording_failed();
    recording_.reset();
    // The empty lasting note clears "recording ..." before the short note says the file was saved.
    show_note("", true);
    show_note("saved " + name, false);
}

void CaptureBackend::recording_failed() {
    // Path and error are read first because reset() destroys the recording they come from.
    const std::string name = recording_->path();
    const int error = recording_->error();
    recording_.reset();
    show_note("", true);
    report_failure("cannot write the recording", name, error);
}

void CaptureBackend::report_failure(const std::string& what, const std::string& name, int error) {
    failed_ = true;
    const std::string message = what + " " + printable(name) + ": " + std::strerror(error);
    std::fprintf(stderr, "Faltwerk: %s\n", message.c_str());
    show_note(message, false);
}

}  // namespace fwk
