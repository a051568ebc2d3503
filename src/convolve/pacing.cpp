#include "convolve/pacing.h"

#include "platform/console.h"

namespace {

// A unit-wide pulse slid over another takes about 650 one-column steps: at
// 18 ms each that is about 12 s at Rookie and Novice.
constexpr unsigned kExplainedStepUs = 18000;
constexpr unsigned kIdleMs = 10;

}  // namespace

unsigned step_pace_us(qv_enum3 level, int speed_shift) {
    unsigned us = kExplainedStepUs;
    if (level == QV_INTER) us /= 2;
    if (level == QV_ADVANCED) us /= 4;
    if (speed_shift > kFastestShift) speed_shift = kFastestShift;
    if (speed_shift < kSlowestShift) speed_shift = kSlowestShift;
    return speed_shift >= 0 ? us >> speed_shift : us << -speed_shift;
}

void pace_step(run_state& r) {
    r.owed_us += step_pace_us(display_level, r.speed_shift);
    const unsigned ms = r.owed_us / 1000;
    r.owed_us %= 1000;
    if (ms > 0) delay(ms);
}

void pace_idle() {
    delay(kIdleMs);
}

bool pace_key(run_state& r, int key) {
    if (key == '+') {
        if (r.speed_shift < kFastestShift) ++r.speed_shift;
        return true;
    }
    if (key == '-') {
        if (r.speed_shift > kSlowestShift) --r.speed_shift;
        return true;
    }
    return false;
}
