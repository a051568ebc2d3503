// The pace of the slide. Unpaced, a step takes well under a millisecond and
// the whole slide would be over before a student sees it, so each step waits
// on the platform clock (virtual in headless runs, so tests stay instant)
// until it is due: one pace after the step before. Drawing time and a timer
// that wakes late therefore do not add up over the slide. The barer levels go
// faster, and + and - halve or double the pace during the run.
#pragma once

#include "convolve/run_state.h"

// Microseconds a step waits at this level and speed (speed_shift > 0 is
// faster).
unsigned step_pace_us(qv_enum3 level, int speed_shift);

// The slide begins: its first step is due one pace from now.
void pace_start(run_state& r);

// The wait after a step, through delay(), until the next step is due. A run
// that has fallen far behind (a pause, a menu, a slow redraw) starts
// counting afresh instead of rushing to catch up.
void pace_step(run_state& r);

// With the report on, the end of a slide prints on standard error how many
// steps it paced, how long they were meant to take and how long they took.
void set_pace_report(bool on);
void pace_report(const run_state& r);

// The wait of a pass that made no step (paused), so a paused run does not
// spin the processor and time still passes.
void pace_idle();

// + makes the slide twice as fast, - twice as slow, within bounds; returns
// false (and changes nothing) for any other key.
bool pace_key(run_state& r, int pressed);

// Bounds of speed_shift: at most 32 times faster, 4 times slower.
constexpr int kFastestShift = 5;
constexpr int kSlowestShift = -2;
