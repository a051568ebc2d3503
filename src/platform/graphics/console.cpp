#include "platform/graphics/console.h"

#include <signal.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <utility>
#include <vector>

#include "platform/backends/backend.h"
#include "platform/graphics/graphics.h"
#include "platform/graphics/screen_text.h"

namespace {

// Longest virtual time a polling loop may wait for keys once the script is
// used up; after that nobody can ever type, so the run ends.
constexpr uint64_t kScriptIdleLimitMs = 10 * 60 * 1000;
constexpr int kFrameMs = 16;
// How often a polling screen's texts are looked at.
constexpr uint64_t kTextLookMs = 250;

fwk::KeyScript script;

// Codes to return before any other input: pushed back codes, second halves
// of extended keys, and the keys pointer targets pressed. A pointer key's
// scan code carries its point.
struct PendingCode {
    int code = 0;
    bool has_point = false;
    fwk::ScreenPoint point;
    // The first code of a key the pointer pressed: read as a typed key is,
    // with the screen shown (and a snapshot taken) first.
    bool pressed = false;

    PendingCode(int c, bool by_pointer = false) : code(c), pressed(by_pointer) {}
    PendingCode(int c, fwk::ScreenPoint p) : code(c), has_point(true), point(p) {}
};
std::deque<PendingCode> pending;
fwk::InputEvents events;
int (*break_handler)() = nullptr;
void (*quit_handler)() = nullptr;
volatile std::sig_atomic_t interrupt_signalled = 0;
volatile std::sig_atomic_t end_signalled = 0;  // the signal number
// Pointer events expanded from the script's pointer tokens, still to come.
std::deque<fwk::PointerEvent> script_pointer;
// The wait the program declared, and the wait a backend was told of last.
const fwk::Wait* declared_wait = nullptr;
fwk::PointerTarget* declared_target = nullptr;
fwk::Wait told_wait;
bool told_any = false;
// The screen's texts told last, and how the pages stood when they were
// looked at.
std::vector<std::string> told_text;
uint64_t text_changes = 0;
int text_page = -1;
uint64_t text_checked_ms = 0;
// Where the pointer is, and the point of the pointer key read last.
fwk::ScreenPoint pointer_at;
bool pointer_on_screen = false;
fwk::ScreenPoint pointer_point;
bool in_key_read = false;  // getch waits: a click nobody declared is a key
uint64_t last_present = 0;
bool presented_once = false;
bool idle_clock_running = false;
uint64_t idle_since = 0;

extern "C" void on_sigint(int) {
    interrupt_signalled = 1;
}

extern "C" void on_end_signal(int sig) {
    end_signalled = sig;
}

// Text mode first: that is where a recording is finished and given its
// name. Then the signal's own ending, so that whoever sent it (a shell, a
// service manager) sees the program ended by it.
[[noreturn]] void end_by_signal(int sig) {
    restorecrtmode();
    std::fflush(nullptr);
    std::signal(sig, SIG_DFL);
    std::raise(sig);
    std::_Exit(128 + sig);  // only if the signal did not end the process
}

fwk::Backend* active_backend() {
    return graphics_started() ? graphics_backend() : nullptr;
}

// Shows the visible page, at most once per display frame unless forced;
// true when it was shown.
bool present(bool force) {
    fwk::Backend* b = active_backend();
    if (!b) return false;
    const uint64_t now = b->now_ms();
    if (force || !presented_once || now - last_present >= kFrameMs) {
        b->present(page_pixels(getvisualpage()));
        last_present = now;
        presented_once = true;
        return true;
    }
    return false;
}

// One wait of the backend's may be longer than a display frame (see
// Backend::wait_slice_ms).
bool waits_long(int slice) {
    return slice < 0 || slice > kFrameMs;
}

void run_break() {
    if (break_handler) break_handler();
}

[[noreturn]] void script_ended() {
    restorecrtmode();
    const size_t held = script.keys();
    if (held > 0)
        std::fprintf(stderr,
                     "faltwerk: key script cannot go on: %zu keys held back by <idle> while the "
                     "program only polls\n",
                     held);
    else
        std::fputs("faltwerk: key script ended\n", stderr);
    std::exit(3);
}

void service_events() {
    if (fwk::Backend* b = active_backend()) b->poll_input(events);
    if (end_signalled) end_by_signal(end_signalled);
    if (interrupt_signalled || events.control_break) {
        interrupt_signalled = 0;
        events.control_break = false;
        run_break();
    }
    if (events.quit) {
        events.quit = false;
        if (quit_handler) quit_handler();
        restorecrtmode();
        std::exit(0);
    }
}

bool scripted_only() {
    fwk::Backend* b = active_backend();
    return !b || b->scripted_only();
}

uint64_t keys_read = 0;

void key_taken() {
    idle_clock_running = false;
    ++keys_read;
}

// kbhit found no key. Headless, nobody else can type: a run that polls in
// vain for long enough has come to the end of its script.
void nothing_typed() {
    fwk::Backend* b = active_backend();
    if (!b || !b->scripted_only()) return;
    const uint64_t now = b->now_ms();
    if (!idle_clock_running) {
        idle_clock_running = true;
        idle_since = now;
    } else if (now - idle_since > kScriptIdleLimitMs) {
        script_ended();
    }
}

}  // namespace

namespace {

const fwk::Wait kAnyKeyWait{fwk::Wait::AnyKey, {{' ', "Space"}, {27, "Esc"}}};

// At a key read nobody declared, a click goes on as the space bar does.
class AnyKeyTarget : public fwk::PointerTarget {
   public:
    void pointer(const fwk::PointerEvent& e) override {
        if (e.kind == fwk::PointerEvent::Down && e.button == 1 && in_key_read && pointer_on_screen)
            fwk::console_press(' ');
        else
            PointerTarget::pointer(e);
    }
} any_key_target;

bool on_screen(int x, int y) {
    return x >= 0 && x < kScreenWidth && y >= 0 && y < kScreenHeight;
}

// The declared wait is over (a key was read): whatever its target drew for
// the pointer goes first.
void end_wait() {
    fwk::PointerTarget* t = declared_target;
    declared_wait = nullptr;
    declared_target = nullptr;
    if (t) t->leave();
}

void tell_wait(const fwk::Wait& w) {
    if (told_any && w == told_wait) return;
    told_wait = w;
    told_any = true;
    if (fwk::Backend* b = active_backend()) b->show_wait(w);
}

// The texts on the visible page, told when they differ from the last ones;
// the pixels are looked at only when something was drawn since.
void tell_text() {
    fwk::Backend* b = active_backend();
    if (!b) return;
    const uint64_t changes = fwk::screen_changes();
    if (text_page == getvisualpage() && text_changes == changes) return;
    text_page = getvisualpage();
    text_changes = changes;
    text_checked_ms = b->now_ms();
    std::vector<std::string> lines = fwk::screen_text(text_page);
    if (lines == told_text) return;
    told_text = std::move(lines);
    b->show_text(told_text);
}

void dispatch(const fwk::PointerEvent& e) {
    if (e.kind == fwk::PointerEvent::Leave) {
        pointer_on_screen = false;
    } else if (e.kind != fwk::PointerEvent::Wheel) {
        pointer_at = {e.x, e.y};
        // A finger that lifts leaves nothing to hover over; a mouse stays.
        pointer_on_screen = on_screen(e.x, e.y);
    }
    if (declared_target)
        declared_target->pointer(e);
    else
        any_key_target.pointer(e);
}

// The script's pointer tokens as the events a mouse would give.
void expand_pointer_token(const fwk::ScriptToken& tok) {
    using P = fwk::PointerEvent;
    switch (tok.kind) {
        case fwk::ScriptToken::Click:
        case fwk::ScriptToken::RightClick: {
            const int button = tok.kind == fwk::ScriptToken::Click ? 1 : 3;
            script_pointer.push_back({P::Move, tok.x, tok.y, 0, 0});
            script_pointer.push_back({P::Down, tok.x, tok.y, button, 0});
            script_pointer.push_back({P::Up, tok.x, tok.y, button, 0});
            break;
        }
        case fwk::ScriptToken::PointerMove:
            script_pointer.push_back({P::Move, tok.x, tok.y, 0, 0});
            break;
        case fwk::ScriptToken::Drag:
            script_pointer.push_back({P::Move, tok.x, tok.y, 0, 0});
            script_pointer.push_back({P::Down, tok.x, tok.y, 1, 0});
            script_pointer.push_back({P::Move, tok.x2, tok.y2, 0, 0});
            script_pointer.push_back({P::Up, tok.x2, tok.y2, 1, 0});
            break;
        case fwk::ScriptToken::Wheel:
            script_pointer.push_back({P::Wheel, pointer_at.x, pointer_at.y, 0, tok.count});
            break;
        default:
            break;
    }
}

// The backend's next pointer event; of moves queued one after another only
// the last counts (a screen follows where the pointer is, not every place
// it passed on the way).
fwk::PointerEvent take_backend_pointer() {
    events.keys.pop_front();
    fwk::PointerEvent e = events.pointers.front();
    events.pointers.pop_front();
    while (e.kind == fwk::PointerEvent::Move && !events.keys.empty() &&
           events.keys.front() == fwk::InputEvents::kPointerMark &&
           events.pointers.front().kind == fwk::PointerEvent::Move) {
        e = events.pointers.front();
        events.keys.pop_front();
        events.pointers.pop_front();
    }
    return e;
}

int take_pending() {
    const PendingCode c = pending.front();
    pending.pop_front();
    if (c.has_point) pointer_point = c.point;
    end_wait();
    return c.code;
}

}  // namespace

int getch() {
    if (!pending.empty() && !pending.front().pressed) return take_pending();
    if (declared_target && pointer_on_screen) declared_target->hover(pointer_at.x, pointer_at.y);
    present(true);
    tell_wait(declared_wait ? *declared_wait : kAnyKeyWait);
    tell_text();
    if (fwk::Backend* b = active_backend()) b->blocking_read();
    in_key_read = true;
    struct KeyRead {
        ~KeyRead() { in_key_read = false; }
    } key_read;
    for (;;) {
        service_events();
        if (!pending.empty()) return take_pending();
        if (!script_pointer.empty()) {
            const fwk::PointerEvent e = script_pointer.front();
            script_pointer.pop_front();
            dispatch(e);
            continue;
        }
        if (!script.empty()) {
            const fwk::ScriptToken tok = script.front();
            script.pop_front();
            if (tok.kind == fwk::ScriptToken::Break) run_break();
            if (tok.is_pointer()) expand_pointer_token(tok);
            if (tok.kind != fwk::ScriptToken::Key) continue;
            key_taken();
            end_wait();
            if (tok.extended) {
                pending.push_back(tok.code);
                return 0;
            }
            return tok.code;
        }
        if (!events.keys.empty()) {
            if (events.keys.front() == fwk::InputEvents::kPointerMark) {
                dispatch(take_backend_pointer());
                continue;
            }
            const int c = events.keys.front();
            events.keys.pop_front();
            key_taken();
            end_wait();
            return c;
        }
        if (scripted_only()) script_ended();
        fwk::Backend* b = graphics_backend();
        const int slice = b->wait_slice_ms(kFrameMs);
        // What a pointer event drew is shown before a wait that may be long.
        if (waits_long(slice)) present(true);
        b->wait_input(events, slice);
        present(false);
    }
}

int kbhit() {
    if (!pending.empty()) return 1;
    service_events();
    present(false);
    for (;;) {
        if (!script_pointer.empty()) {
            const fwk::PointerEvent e = script_pointer.front();
            script_pointer.pop_front();
            dispatch(e);
            if (!pending.empty()) return 1;
            continue;
        }
        if (script.empty()) break;
        fwk::ScriptToken& tok = script.front();
        switch (tok.kind) {
            case fwk::ScriptToken::Idle:
                // An entry that blinks its cursor polls, but it waits for
                // typing as a key read does: it releases the keys.
                if (declared_wait && (declared_wait->kind == fwk::Wait::Number ||
                                      declared_wait->kind == fwk::Wait::Text)) {
                    script.pop_front();
                    break;
                }
                // Only a key read releases these keys; a loop that only
                // polls (a paused slide) must not wait for them forever.
                nothing_typed();
                return 0;
            case fwk::ScriptToken::Poll:
                if (tok.count > 0) {
                    --tok.count;
                    return 0;
                }
                script.pop_front();
                break;
            case fwk::ScriptToken::Break:
                script.pop_front();
                run_break();
                break;
            case fwk::ScriptToken::Key:
                return 1;
            default: {
                const fwk::ScriptToken pointing = tok;
                script.pop_front();
                expand_pointer_token(pointing);
                break;
            }
        }
    }
    while (!events.keys.empty() && events.keys.front() == fwk::InputEvents::kPointerMark) {
        dispatch(take_backend_pointer());
        if (!pending.empty()) return 1;
    }
    if (!events.keys.empty()) return 1;
    if (declared_wait) {
        tell_wait(*declared_wait);
        // A screen that polls (a run, an entry) changes its texts while it
        // waits: a look now and then.
        fwk::Backend* b = active_backend();
        if (b && b->now_ms() - text_checked_ms >= kTextLookMs) tell_text();
    }
    nothing_typed();
    return 0;
}

int ungetch(int ch) {
    pending.push_front(ch & 0xFF);
    return ch & 0xFF;
}

void delay(unsigned milliseconds) {
    // Time passes even after graphics have ended (the beep of a fatal exit).
    fwk::Backend* b = graphics_backend();
    if (!b) return;
    service_events();
    bool shown = present(false);
    if (b->scripted_only() || !graphics_started()) {
        b->sleep_ms(static_cast<int>(milliseconds));
        return;
    }
    const int slice = b->wait_slice_ms(kFrameMs);
    const uint64_t end = b->now_ms() + milliseconds;
    for (uint64_t now = b->now_ms(); now < end; now = b->now_ms()) {
        uint64_t wait = end - now;
        if (slice >= 0) wait = std::min<uint64_t>(wait, slice);
        // Waits longer than a frame: nothing draws during a delay, so once
        // the page drawn before it has been shown (a frame after the last
        // one), the rest of the delay is one wait.
        if (waits_long(slice) && !shown) {
            const uint64_t due = last_present + kFrameMs;
            wait = std::min<uint64_t>(wait, due > now ? due - now : 1);
        }
        b->wait_input(events, static_cast<int>(wait));
        service_events();
        if (present(false)) shown = true;
    }
}

// The speaker outlives the graphics screen, so the beep of a fatal exit is
// heard after text mode is back.
void sound(unsigned frequency) {
    if (fwk::Backend* b = graphics_backend()) b->tone(static_cast<int>(frequency));
}

void nosound() {
    if (fwk::Backend* b = graphics_backend()) b->tone(0);
}

void ctrlbrk(int (*handler)()) {
    break_handler = handler;
    std::signal(SIGINT, on_sigint);
}

namespace fwk {

void console_end_on_signals() {
    for (const int sig : {SIGTERM, SIGHUP}) {
        struct sigaction before {};
        if (::sigaction(sig, nullptr, &before) == 0 && before.sa_handler == SIG_IGN) continue;
        std::signal(sig, on_end_signal);
    }
}

void console_show_hint(const std::string& hint) {
    if (Backend* b = graphics_backend()) b->show_hint(hint);
}

uint64_t console_keys_read() {
    return keys_read;
}

uint64_t clock_ms() {
    Backend* b = graphics_backend();
    return b ? b->now_ms() : 0;
}

void console_set_script(KeyScript keys) {
    script = std::move(keys);
}

bool console_script_empty() {
    return script.empty();
}

void console_set_quit_handler(void (*handler)()) {
    quit_handler = handler;
}

void PointerTarget::pointer(const PointerEvent& e) {
    if (e.kind == PointerEvent::Down && e.button == 3) console_press(27);
}

WaitScope::WaitScope(const Wait& wait, PointerTarget* target) : wait_(&wait), target_(target) {
    if (declared_target && declared_target != target) declared_target->leave();
    declared_wait = &wait;
    declared_target = target;
}

WaitScope::~WaitScope() {
    if (declared_wait == wait_ && declared_target == target_) end_wait();
}

void console_press(int code) {
    if (code >= kWaitExtended) {
        pending.emplace_back(0, true);
        pending.push_back(code - kWaitExtended);
    } else {
        pending.emplace_back(code & 0xFF, true);
    }
}

void console_press_pointer(int x, int y, bool replace) {
    if (replace && !pending.empty() && pending.back().has_point) {
        pending.back().point = {x, y};
        return;
    }
    pending.emplace_back(0, true);
    pending.emplace_back(kPointerScan, ScreenPoint{x, y});
}

ScreenPoint console_pointer_point() {
    return pointer_point;
}

bool console_pointer_at(ScreenPoint& at) {
    at = pointer_at;
    return pointer_on_screen;
}

const Wait& console_last_wait() {
    return told_wait;
}

void console_reset() {
    script.clear();
    pending.clear();
    script_pointer.clear();
    declared_wait = nullptr;
    declared_target = nullptr;
    told_wait = Wait{};
    told_any = false;
    told_text.clear();
    text_changes = 0;
    text_page = -1;
    text_checked_ms = 0;
    pointer_at = {};
    pointer_on_screen = false;
    pointer_point = {};
    in_key_read = false;
    events = InputEvents{};
    break_handler = nullptr;
    quit_handler = nullptr;
    interrupt_signalled = 0;
    end_signalled = 0;
    presented_once = false;
    idle_clock_running = false;
}

}  // namespace fwk
