#include "platform/backends/browser_backend.h"

#include <emscripten.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "platform/backends/interactive_backend.h"
#include "platform/backends/keymap.h"
#include "platform/graphics/graphics.h"
#include "platform/out/replace_file.h"
#include "platform/out/upload_name.h"

// The page's side (web/page.js) is reached through Module.page.
EM_JS(void, fwk_js_present, (const uint32_t* rgba, int top, int bottom),
      { Module.page.present(HEAPU8, rgba, top, bottom); });
EM_JS(void, fwk_js_tone, (int hz), { Module.page.tone(hz); });
EM_JS(void, fwk_js_saved, (const char* path), { Module.page.saved(UTF8ToString(path)); });
EM_JS(void, fwk_js_key_wait, (), { Module.page.keyWait(); });
EM_JS(void, fwk_js_hint, (const char* hint), { Module.page.hint(UTF8ToString(hint)); });
EM_JS(void, fwk_js_uploaded, (const char* message),
      { Module.page.uploaded(UTF8ToString(message)); });
// The program's clock and its waits (web/page.js, "the program's clock and
// its waits"). A wait ends when its time on that clock is up (ms < 0: never)
// or, when it waits for input, once the page has handed over a key, a
// pointer event or a file (fwk_js_wake). The page resumes the program from
// a timer or a microtask, never from inside one of the exports below; it
// resumes as emscripten's own callbacks do (callUserCallback), so that the
// end of main or an exit() on the way ends the runtime as usual.
EM_JS(double, fwk_js_now, (), { return Module.page.now(); });
EM_JS(void, fwk_js_sleep, (int ms, int for_input), {
    Asyncify.handleSleep(function(wakeUp) {
        Module.page.sleep(
            ms, for_input != 0, function() { callUserCallback(wakeUp); });
    });
});
EM_JS(void, fwk_js_wake, (), { Module.page.wake(); });
// The wait's keys as two arrays: codes (int32) and labels (pointers to text).
EM_JS(void, fwk_js_wait, (const char* kind, int count, const int* codes, const char* const* labels),
      { Module.page.wait(UTF8ToString(kind), count, HEAP32, codes >> 2, HEAPU32, labels >> 2); });
// The screen's texts as an array of pointers to text.
EM_JS(void, fwk_js_text, (int count, const char* const* lines),
      { Module.page.text(count, HEAPU32, lines >> 2); });

namespace fwk {
namespace {

// An upload larger than this cannot be a function file (a header, at most
// FWK_RECORD_VERTICES and FWK_RECORD_IMPULSES lines of 80 characters, see
// base/records.h); it is not stored.
constexpr int kUploadLimit = 16 * 1024 * 1024;
// Control-Break among the queued keys; a pointer event is there as
// InputEvents::kPointerMark, the event itself in inbox_pointers.
constexpr int kBreak = -2;
static_assert(kBreak != InputEvents::kPointerMark);

// Keys and pointer events the page handed over and the backend has not yet
// passed on, in order.
std::deque<int> inbox;
std::deque<PointerEvent> inbox_pointers;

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

// The page keeps each saved file in the browser's storage on its own.
void file_saved(const char* path) {
    fwk_js_saved(path);
}

}  // namespace

BrowserBackend::BrowserBackend() = default;

BrowserBackend::~BrowserBackend() {
    close();
}

void keep_written_files() {
    // The browser's file system starts with a mask of 0777, which would make
    // every new file unreadable; files get the mode a login shell gives them.
    ::umask(022);
    set_file_saved_hook(&file_saved);
}

bool BrowserBackend::open() {
    // The canvas's pixels are R, G, B, A bytes: a little-endian word A B G R.
    for (int i = 0; i < 16; ++i) {
        const uint32_t rgb = kPalette[i];
        canvas_colours_[i] =
            0xFF000000u | ((rgb & 0xFFu) << 16) | (rgb & 0xFF00u) | ((rgb >> 16) & 0xFFu);
    }
    canvas_.assign(static_cast<size_t>(kScreenWidth) * kScreenHeight, canvas_colours_[0]);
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
    if (!open_ || !pixels || !shown_.update(pixels, &top, &bottom)) return;
    // The colours here, not in the page: this loop is compiled code from the
    // first frame on, where the page's script would start out interpreted.
    const size_t from = static_cast<size_t>(top) * kScreenWidth;
    const size_t to = static_cast<size_t>(bottom + 1) * kScreenWidth;
    const uint8_t* page = shown_.data();
    for (size_t i = from; i < to; ++i) canvas_[i] = canvas_colours_[page[i] & 15];
    fwk_js_present(canvas_.data(), top, bottom);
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
        if (k == InputEvents::kPointerMark) {
            events.add_pointer(inbox_pointers.front());
            inbox_pointers.pop_front();
        } else {
            events.keys.push_back(k);
        }
        inbox.pop_front();
    }
}

void BrowserBackend::wait_input(InputEvents& events, int max_ms) {
    if (inbox.empty() && uploads.empty() && max_ms != 0) fwk_js_sleep(max_ms, 1);
    poll_input(events);
}

void BrowserBackend::show_hint(const std::string& hint) {
    fwk_js_hint(hint.c_str());
}

void BrowserBackend::show_wait(const Wait& wait) {
    std::vector<int> codes;
    std::vector<const char*> labels;
    for (const WaitKey& k : wait.keys) {
        codes.push_back(k.code);
        labels.push_back(k.label.c_str());
    }
    fwk_js_wait(wait_kind_name(wait.kind), static_cast<int>(codes.size()), codes.data(),
                labels.data());
}

void BrowserBackend::show_text(const std::vector<std::string>& lines) {
    std::vector<const char*> texts;
    for (const std::string& l : lines) texts.push_back(l.c_str());
    fwk_js_text(static_cast<int>(texts.size()), texts.data());
}

void BrowserBackend::tone(int hz) {
    fwk_js_tone(hz > 0 ? hz : 0);
}

uint64_t BrowserBackend::now_ms() {
    return static_cast<uint64_t>(fwk_js_now());
}

void BrowserBackend::sleep_ms(int ms) {
    if (ms > 0) fwk_js_sleep(ms, 0);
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
    if (!ev.keys.empty() || effect == fwk::KeyEffect::ControlBreak) fwk_js_wake();
    return effect == fwk::KeyEffect::ToggleFullScreen ? 2 : 1;
}

// Called by the page's key bar (never while the program runs): the key
// with this code, as the keyboard would give it: a character code 1-255,
// or kWaitExtended plus a scan code (an extended key, as 0 and the scan
// code). Returns 1 when it was taken, 0 for a code that is no key.
extern "C" EMSCRIPTEN_KEEPALIVE int fwk_web_press(int code) {
    if (code >= 1 && code <= 255) {
        fwk::inbox.push_back(code);
    } else {
        const int scan = code - fwk::kWaitExtended;
        if (scan < 1 || scan > 255) return 0;
        fwk::inbox.push_back(0);
        fwk::inbox.push_back(scan);
    }
    // A key read waiting for input goes on now, as for a typed key.
    fwk_js_wake();
    return 1;
}

// Called by the page's pointer handlers, which like the key handler only run
// while the program yields. kind is PointerEvent::Kind (0 Move, 1 Down, 2 Up,
// 3 Wheel, 4 Leave, as page.js names them); x and y are in screen pixels.
// Returns 1 when the event was taken, 0 when it means nothing.
extern "C" EMSCRIPTEN_KEEPALIVE int fwk_web_pointer(int kind, int x, int y, int button, int steps) {
    using P = fwk::PointerEvent;
    static_assert(P::Move == 0 && P::Down == 1 && P::Up == 2 && P::Wheel == 3 && P::Leave == 4);
    if (kind < P::Move || kind > P::Leave) return 0;
    const P e{static_cast<P::Kind>(kind), x, y, button, steps};
    if ((e.kind == P::Down || e.kind == P::Up) && (button < 1 || button > 3)) return 0;
    if (e.kind == P::Wheel && steps == 0) return 0;
    // Moves one after another: the program follows only the last of them, so
    // the queue keeps only that one however long the program is busy.
    if (e.kind == P::Move && !fwk::inbox.empty() &&
        fwk::inbox.back() == fwk::InputEvents::kPointerMark &&
        fwk::inbox_pointers.back().kind == P::Move) {
        fwk::inbox_pointers.back() = e;
        fwk_js_wake();
        return 1;
    }
    fwk::inbox.push_back(fwk::InputEvents::kPointerMark);
    fwk::inbox_pointers.push_back(e);
    fwk_js_wake();
    return 1;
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
    fwk_js_wake();
}

// The name an upload called given is stored under (n = 0), or its n-th other
// name when that one is taken (n >= 2): the page asks before it hands over a
// file whose name is taken. The text lives until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* fwk_web_upload_name(const char* given, int n) {
    static std::string name;
    const std::string safe = fwk::upload_file_name(given ? given : "");
    name = n >= 2 ? fwk::numbered_upload_name(safe, n) : safe;
    return name.c_str();
}
