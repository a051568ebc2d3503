#include "platform/backends/headless_backend.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/out/png_writer.h"
#include "platform/out/printable.h"

namespace fwk {

HeadlessBackend::HeadlessBackend(std::string snap_dir) : snap_dir_(std::move(snap_dir)) {}

bool HeadlessBackend::open() {
    open_ = true;
    return true;
}

void HeadlessBackend::close() {
    if (!open_) return;
    open_ = false;
    snapshot();
}

void HeadlessBackend::present(const uint8_t* pixels) {
    shown_ = pixels;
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
    std::snprintf(name, sizeof name, "%04d.png", ++snap_count_);
    const std::string path = snap_dir_ + "/" + name;
    int error = 0;
    if (write_page_png(path, shown_, &error)) return;
    snap_failed_ = true;
    std::fprintf(stderr, "faltwerk: cannot write the snapshot %s: %s\n", printable(path).c_str(),
                 std::strerror(error));
    std::exit(1);
}

}  // namespace fwk
