/*
 * Stands in for a display: present() keeps only a pointer to the page, so the caller's pixels must
 * outlive it, and each key wait, plus the close after an open, writes that page as a numbered PNG
 * into snap_dir_ when one is set.
 */
#include "platform/headless_backend.h"

#include <cstdio>

#include "platform/png_writer.h"

namespace fwk {

HeadlessBackend::HeadlessBackend(std::string snap_dir) : snap_dir_(std::move(snap_dir)) {}

bool HeadlessBackend::open() {
    open_ = true;
    return true;
}

void HeadlessBackend::close() {
    if (!open_) return;
    open_ = false;
    // The open_ guard means repeated closes write one snapshot, not several.
    snapshot();
}

void HeadlessBackend::present(const uint8_t* pixels) { shown_ = pixels; }

void HeadlessBackend::blocking_read() {
    if (key_wait_hook_ && shown_) key_wait_hook_(shown_);
    snapshot();
}

void HeadlessBackend::snapshot() {
    if (snap_dir_.empty() || !shown_) return;
    char name[16];
    // Numbers start at 1 and go up even when the write fails, so the third snapshot is 0003.png
    // either way.
    std::snprintf(name, sizeof name, "%04d.png", ++snap_count_);
    if (!write_page_png(snap_dir_ + "/" + name, shown_))
        std::fprintf(stderr, "Faltwerk: could not write snapshot %s/%s\n", snap_dir_.c_str(), name);
}

}  // namespace fwk
