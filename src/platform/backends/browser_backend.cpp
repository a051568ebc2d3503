#include "platform/backends/browser_backend.h"

#include <emscripten.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <deque>
#include <string>

#include "platform/backends/interactive_backend.h"
#include "platform/backends/keymap.h"
#include "platform/graphics/graphics.h"
#include "platform/out/replace_file.h"
#include "platform/out/upload_name.h"

// The page's side (web/page.js) is reached through Module.page.
EM_JS(void, fwk_js_open, (const uint32_t* palette), { Module.page.open(HEAPU32, palette >> 2); });
EM_JS(void, fwk_js_present, (const uint8_t* pixels, int top, int bottom),
      { Module.page.present(HEAPU8, pixels, top, bottom); });
EM_JS(void, fwk_js_tone, (int hz), { Module.page.tone(hz); });
EM_JS(void, fwk_js_persist, (), { Module.page.persist(); });
EM_JS(void, fwk_js_key_wait, (), { Module.page.keyWait(); });
EM_JS(void, fwk_js_hint, (const char* hint), { Module.page.hint(UTF8ToString(hint)); });
EM_JS(void, fwk_js_uploaded, (const char* message),
      { Module.page.uploaded(UTF8ToString(message)); });

namespace fwk {
namespace {

// An upload larger than this cannot be a function file (at most 1300 lines
// of 80 characters); it is not stored.
constexpr int kUploadLimit = 16 * 1024 * 1024;
constexpr int kBreak = -1;  // Control-Break among the queued keys

// Keys the page handed over and the backend has not yet passed on, in order.
std::deque<int> inbox;

// Files the page handed over and the backend has not yet stored.
struct Upload {
    std::string name;
    int size = 0;
    std::vector<uint8_t> data;
};
std::deque<Upload> uploads;

// Stores an upload in the program's folder (the current folder) under a
// safe name; says what became of it.
std::string store(const Upload& u) {
    const std::string stored = upload_file_name(u.name);
    if (u.size < 0 || u.size > kUploadLimit)
        return "Not stored: " + stored +
               " is larger than 16 MB, far too large for a function file.";
    int error = 0;
    const bool ok = replace_file(
        stored,
        [&](std::FILE* f) {
            return u.data.empty() ||
                   std::fwrite(u.data.data(), 1, u.data.size(), f) == u.data.size();
        },
        &error);
    if (!ok) return "Could not store " + stored + ": " + std::strerror(error);
    return "Stored as " + stored +
           ": read it with D, F, then 1, 2 or 3 in the program, and this name.";
}

void file_saved(const char*) {
    fwk_js_persist();
}

}  // namespace

BrowserBackend::BrowserBackend() = default;

BrowserBackend::~BrowserBackend() {
    close();
}

bool BrowserBackend::open() {
    // The browser's file system starts with a mask of 0777, which would make
    // every new file unreadable; files get the mode a login shell gives them.
    ::umask(022);
    fwk_js_open(kPalette);
    set_file_saved_hook(&file_saved);
    shown_.forget();
    open_ = true;
    return true;
}

void BrowserBackend::blocking_read() {
    fwk_js_key_wait();
}

void BrowserBackend::close() {
    if (!open_) return;
    open_ = false;
    tone(0);
}

void BrowserBackend::present(const uint8_t* pixels) {
    int top = 0, bottom = 0;
    if (open_ && pixels && shown_.update(pixels, &top, &bottom))
        fwk_js_present(shown_.data(), top, bottom);
}

// Keys up to the next Control-Break; the break itself only when the one
// before it has been handled, so that each runs the handler before the keys
// typed after it.
void BrowserBackend::poll_input(InputEvents& events) {
    while (!uploads.empty()) {
        const Upload u = std::move(uploads.front());
        uploads.pop_front();
        fwk_js_uploaded(store(u).c_str());
    }
    while (!inbox.empty()) {
        const int k = inbox.front();
        if (k == kBreak) {
            if (events.control_break) break;
            events.control_break = true;
            inbox.pop_front();
            break;
        }
        events.keys.push_back(k);
        inbox.pop_front();
    }
}

void BrowserBackend::wait_input(InputEvents& events, int max_ms) {
    if (inbox.empty() && max_ms > 0) emscripten_sleep(static_cast<unsigned>(max_ms));
    poll_input(events);
}

void BrowserBackend::show_hint(const std::string& hint) {
    fwk_js_hint(hint.c_str());
}

void BrowserBackend::tone(int hz) {
    fwk_js_tone(hz > 0 ? hz : 0);
}

uint64_t BrowserBackend::now_ms() {
    return static_cast<uint64_t>(emscripten_get_now());
}

void BrowserBackend::sleep_ms(int ms) {
    if (ms > 0) emscripten_sleep(static_cast<unsigned>(ms));
}

std::unique_ptr<Backend> make_interactive_backend() {
    return std::make_unique<BrowserBackend>();
}

}  // namespace fwk

// Called by the page's keydown handler (never while the program runs: the
// handler only runs while it yields). mods: 1 Ctrl, 2 Alt, 4 Meta. Returns 0
// when the key means nothing to the program (the browser may act on it), 1
// when it was taken, 2 when the page should toggle full screen.
extern "C" EMSCRIPTEN_KEEPALIVE int fwk_web_key(const char* key, int mods) {
    fwk::InputEvents ev;
    fwk::KeyEffect effect = fwk::KeyEffect::None;
    if (!key || !fwk::dom_key_down(key, mods & 1, mods & 2, mods & 4, ev, &effect)) return 0;
    if (effect == fwk::KeyEffect::ControlBreak) fwk::inbox.push_back(fwk::kBreak);
    fwk::inbox.insert(fwk::inbox.end(), ev.keys.begin(), ev.keys.end());
    return effect == fwk::KeyEffect::ToggleFullScreen ? 2 : 1;
}

// Takes a file the page uploaded; the backend stores it at its next poll
// (writing a file may yield to the browser, which only the program's own
// calls can do) and tells the page what became of it.
extern "C" EMSCRIPTEN_KEEPALIVE void fwk_web_upload(const char* name, const uint8_t* data,
                                                    int size) {
    fwk::Upload u;
    u.name = name ? name : "";
    u.size = size;
    if (size > 0 && size <= fwk::kUploadLimit) u.data.assign(data, data + size);
    fwk::uploads.push_back(std::move(u));
}
