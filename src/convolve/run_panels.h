// The panels that tell the student how to steer a running slide, and the
// line beside the screen (the window's title, the page's line under the
// canvas) that names the keys for moving in time.
#pragma once

// The key reminder in panel 1 and the current level (and how to resume a
// paused run) in panel 3; beside the screen, the keys of a paused run.
void update_message();
// The asterisk beside the first line of panel 1 while the slide reads keys.
void asterisk();
// "Rookie Display Mode" ... "Advanced Display Mode" for the current level.
const char* display_mode_name();

// What the line beside the screen says in each state of a run.
extern const char* const kPausedHint;
extern const char* const kFinishedHint;
extern const char* const kLookingBackHint;
