// The animated convolution run: y = x * h for the functions in st (x) and sl
// (h), from the checks before it starts to the final result.
#pragma once

// The whole run. Entered with display_menu = QV_EXECUTE; leaves in
// display_menu the next state: previous_display_menu after a refusal or an
// early Escape, QV_EXECUTE after Escape at "Ready to Start" (the run starts
// again), QV_MAIN after the slide.
void begin_convolution();

// Window 3 with the flipped h, h(-t), drawn on the active page.
void hin3();
