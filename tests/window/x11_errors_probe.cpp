// Checks the X error handler the window backend puts in before SDL's: a
// message sent over one connection to a window another connection has just
// destroyed (SDL's wake-up after the window closed) passes quietly, and any
// other error still reaches the handler that was there before. Prints what
// it saw and ends with status 0 when both hold. DISPLAY from the environment.
#include <X11/Xlib.h>

#include <cstdio>

#include "platform/backends/x11_errors.h"

namespace {

int errors_passed_on = 0;

int count_error(Display*, XErrorEvent*) {
    ++errors_passed_on;
    return 0;
}

}  // namespace

int main() {
    Display* owner = XOpenDisplay(nullptr);
    Display* sender = XOpenDisplay(nullptr);
    if (!owner || !sender) {
        std::puts("no display");
        return 1;
    }
    XSetErrorHandler(count_error);
    fwk::pass_x11_messages_to_closed_windows();

    const Window window =
        XCreateSimpleWindow(owner, DefaultRootWindow(owner), 0, 0, 10, 10, 0, 0, 0);
    XSync(owner, False);
    XDestroyWindow(owner, window);
    XSync(owner, False);
    XEvent wake{};
    wake.xclient.type = ClientMessage;
    wake.xclient.window = window;
    wake.xclient.format = 8;
    XSendEvent(sender, window, False, NoEventMask, &wake);
    XSync(sender, False);
    const int after_message = errors_passed_on;

    XMapWindow(sender, window);  // any other error about the same window
    XSync(sender, False);
    const int after_map = errors_passed_on;

    std::printf("message to a closed window: %d errors passed on\n", after_message);
    std::printf("mapping a closed window: %d errors passed on\n", after_map - after_message);
    XCloseDisplay(sender);
    XCloseDisplay(owner);
    return after_message == 0 && after_map == 1 ? 0 : 1;
}
