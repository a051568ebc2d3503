#include "platform/graphics/console.h"

#include <signal.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <utility>

#include "platform/backends/backend.h"
#include "platform/graphics/graphics.h"

namespace {

// Longest virtual time a polling loop may wait for keys once the script is
// used up; after that nobody can ever type, so the run ends.
constexpr uint64_t kScriptIdleLimitMs = 10 * 60 * 1000;
constexpr int kFrameMs = 16;

fwk::KeyScript script;
std::deque<int> pending;  // pushed back codes and second halves of extended keys
fwk::InputEvents events;
int (*break_handler)() = nullptr;
void (*quit_handler)() = nullptr;
volatile std::sig_atomic_t interrupt_signalled = 0;
volatile std::sig_atomic_t end_signalled = 0;  // the signal number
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

void present(bool force) {
    fwk::Backend* b = active_backend();
    if (!b) return;
    const uint64_t now = b->now_ms();
    if (force || !presented_once || now - last_present >= kFrameMs) {
        b->present(page_pixels(getvisualpage()));
        last_present = now;
        presented_once = true;
    }
}

void run_break() {
    if (break_handler) break_handler();
}

[[noreturn]] void script_ended() {
    restorecrtmode();
    const size_t held = script.keys();
    if (held > 0)
        std::fprintf(stderr,
                     "Faltwerk: key script cannot go on: %zu keys held back by <idle> while the "
                     "program only polls\n",
                     held);
    else
        std::fputs("Faltwerk: key script ended\n", stderr);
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

int getch() {
    if (!pending.empty()) {
        const int c = pending.front();
        pending.pop_front();
        return c;
    }
    present(true);
    if (fwk::Backend* b = active_backend()) b->blocking_read();
    for (;;) {
        service_events();
        if (!script.empty()) {
            const fwk::ScriptToken tok = script.front();
            script.pop_front();
            if (tok.kind == fwk::ScriptToken::Break) run_break();
            if (tok.kind != fwk::ScriptToken::Key) continue;
            key_taken();
            if (tok.extended) {
                pending.push_back(tok.code);
                return 0;
            }
            return tok.code;
        }
        if (!events.keys.empty()) {
            const int c = events.keys.front();
            events.keys.pop_front();
            key_taken();
            return c;
        }
        if (scripted_only()) script_ended();
        graphics_backend()->wait_input(events, kFrameMs);
        present(false);
    }
}

int kbhit() {
    if (!pending.empty()) return 1;
    service_events();
    present(false);
    while (!script.empty()) {
        fwk::ScriptToken& tok = script.front();
        switch (tok.kind) {
            case fwk::ScriptToken::Idle:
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
        }
    }
    if (!events.keys.empty()) return 1;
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
    present(false);
    if (b->scripted_only() || !graphics_started()) {
        b->sleep_ms(static_cast<int>(milliseconds));
        return;
    }
    const uint64_t end = b->now_ms() + milliseconds;
    for (uint64_t now = b->now_ms(); now < end; now = b->now_ms()) {
        b->wait_input(events, static_cast<int>(std::min<uint64_t>(end - now, kFrameMs)));
        service_events();
        present(false);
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

void console_reset() {
    script.clear();
    pending.clear();
    events = InputEvents{};
    break_handler = nullptr;
    quit_handler = nullptr;
    interrupt_signalled = 0;
    end_signalled = 0;
    presented_once = false;
    idle_clock_running = false;
}

}  // namespace fwk
