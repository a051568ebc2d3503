// The slide of the convolution run: its set-up after "Ready to Start" and the
// loop that steps, paces and reads the student's keys until h has crossed x
// or the run is aborted.
#pragma once

#include "convolve/run_state.h"

// Puts h at its start, makes the cursor image, clears window 3 and chooses the
// display level. r.bounds must hold the run's support bounds.
void set_up_slide(run_state& r);

// Until r.n reaches r.nstop or the student aborts (r.quit, r.abort_operation).
void run_slide(run_state& r);
