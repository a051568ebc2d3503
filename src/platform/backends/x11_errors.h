// SDL on X11 wakes its own wait for events by sending a message to the
// window over a second connection to the X server. The server may take that
// message after the window is gone (the program has just quit), and Xlib
// answers the error with its default handler, which ends the program with
// status 1 and an "X Error" on the way out. This puts a handler in first
// (SDL hands the errors it does not want on to it, and puts it back when it
// closes its connections) that lets exactly that error pass: a message to a
// window that no longer exists has nobody to reach. Every other error goes
// on to the handler there was before.
#pragma once

namespace fwk {

// Safe to call more than once; does nothing where there is no Xlib.
void pass_x11_messages_to_closed_windows();

}  // namespace fwk
