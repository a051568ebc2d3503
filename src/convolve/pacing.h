// The pace of the slide. Unpaced, a step takes well under a millisecond and
// the whole slide would be over before a student sees it, so each step is
// followed by a wait on the platform clock (virtual in headless runs, so
// tests stay instant). The barer levels go faster, and + and - halve or double
// the wait during the run.
#pragma once

#include "convolve/run_state.h"

// Microseconds a step waits at this level and speed (speed_shift > 0 is
// faster).
unsigned step_pace_us(qv_enum3 level, int speed_shift);

// The wait after a step, through delay(); fractions of a millisecond carry
// over to the next step.
void pace_step(run_state& r);

// The wait of a pass that made no step (paused), so a paused run does not
// spin the processor and time still passes.
void pace_idle();

// + makes the slide twice as fast, - twice as slow, within bounds; returns
// false (and changes nothing) for any other key.
bool pace_key(run_state& r, int key);

// Bounds of speed_shift: at most 32 times faster, 4 times slower.
constexpr int kFastestShift = 5;
constexpr int kSlowestShift = -2;
