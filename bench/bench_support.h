// What the benchmarks share: the program started once on the headless
// backend.
#pragma once

// Runs start-up (headless, straight to the main menu) the first time only.
void start_headless();
