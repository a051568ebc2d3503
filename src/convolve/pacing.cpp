/*
 * Paces the slide against an absolute schedule kept in run_state: pace_start fixes the start, each
 * pace_step moves due_us on by one pace and sleeps until then, and pace_report compares the summed
 * paces with the elapsed time. Because the target moves by whole paces rather than by the sleeps,
 * sub-millisecond remainders and late wake-ups are absorbed by the next wait.
 */
#include "convolve/pacing.h"

#include <cstdio>

#include "platform/graphics/console.h"

namespace {

// A unit-wide pulse slid over another takes about 650 one-column steps: at
// 18 ms each that is about 12 s at Rookie and Novice.
constexpr unsigned kExplainedStepUs = 18000;
// A paused pass sleeps this long before looking at the keys again.
constexpr unsigned kIdleMs = 10;
// A step this late is not hurried after: the slide was held up, not slow.
constexpr uint64_t kLateLimitUs = 100000;

bool report_pace = false;

}  // namespace

unsigned step_pace_us(qv_enum3 level, int speed_shift) {
    unsigned us = kExplainedStepUs;
    // At shift 0 Intermediate waits 9000 µs and Advanced 4500 µs.
    if (level == QV_INTER) us /= 2;
    if (level == QV_ADVANCED) us /= 4;
    if (speed_shift > kFastestShift) speed_shift = kFastestShift;
    if (speed_shift < kSlowestShift) speed_shift = kSlowestShift;
    // The clamped shift acts as a power of two: Rookie at shift 5 gives 18000 >> 5 = 562 µs,
    // Advanced at shift -2 gives 4500 << 2 = 18000 µs.
    return speed_shift >= 0 ? us >> speed_shift : us << -speed_shift;
}

void pace_start(run_state& r) {
    r.slide_start_ms = fwk::clock_ms();
    // due_us starts at now, so the first pace_step makes the first step due one pace later.
    r.due_us = r.slide_start_ms * 1000;
    r.paced_steps = 0;
    r.intended_us = 0;
}

void pace_step(run_state& r) {
    const unsigned pace = step_pace_us(display_level, r.speed_shift);
    const uint64_t now_us = fwk::clock_ms() * 1000;
    // More than 100 ms behind, the schedule restarts from now.
    if (now_us > r.due_us + kLateLimitUs) r.due_us = now_us;
    r.due_us += pace;
    r.intended_us += pace;
    ++r.paced_steps;
    // Waits whole milliseconds only, and only when at least one is due; the remainder stays in
    // due_us. Example: due 1000000 µs, now 1005000 µs, pace 18000 gives due 1018000 and delay(13).
    if (r.due_us >= now_us + 1000) delay(static_cast<unsigned>((r.due_us - now_us) / 1000));
}

void set_pace_report(bool on) {
    report_pace = on;
}

void pace_report(const run_state& r) {
    if (!report_pace) return;
    const uint64_t took_ms = fwk::clock_ms() - r.slide_start_ms;
    const double intended_ms = static_cast<double>(r.intended_us) / 1000.0;
    // The percentage is how much longer than meant the slide took; with nothing intended it prints
    // 0.
    std::fprintf(
        stderr, "Faltwerk: slide of %d steps: meant %.0f ms, took %llu ms (%+.1f%%)\n",
        r.paced_steps, intended_ms, static_cast<unsigned long long>(took_ms),
        intended_ms > 0 ? (static_cast<double>(took_ms) / intended_ms - 1.0) * 100.0 : 0.0);
}

void pace_idle() {
    delay(kIdleMs);
}

bool pace_key(run_state& r, int pressed) {
    if (pressed == '+') {
        // At a bound the key changes nothing but is still taken as a pace key.
        if (r.speed_shift < kFastestShift) ++r.speed_shift;
        return true;
    }
    if (pressed == '-') {
        if (r.speed_shift > kSlowestShift) --r.speed_shift;
        return true;
    }
    return false;
}
