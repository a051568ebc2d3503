// The panels that tell the student how to steer a running slide.
#pragma once

// The key reminder in panel 1 and the current level (and how to resume a
// paused run) in panel 3.
void update_message();
// The asterisk beside the first line of panel 1 while the slide reads keys.
void asterisk();
