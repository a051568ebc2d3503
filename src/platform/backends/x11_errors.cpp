#include "platform/backends/x11_errors.h"

// Xlib is reached the way SDL reaches it, by loading it when it is there;
// its headers only give the error's layout and codes. They come last: their
// macros (None, Bool, ...) would clash with names elsewhere.
#if defined(__unix__) && !defined(__APPLE__) && !defined(__EMSCRIPTEN__) && \
    __has_include(<X11/Xlib.h>) && __has_include(<dlfcn.h>)
#define FWK_X11_ERRORS 1
#include <X11/Xlib.h>
#include <X11/Xproto.h>
#include <dlfcn.h>
#endif

namespace fwk {

#ifdef FWK_X11_ERRORS

namespace {

using ErrorHandler = int (*)(Display*, XErrorEvent*);
ErrorHandler handler_before = nullptr;

int pass_closed_window_messages(Display* display, XErrorEvent* e) {
    if (e->error_code == BadWindow && e->request_code == X_SendEvent) return 0;
    return handler_before ? handler_before(display, e) : 0;
}

}  // namespace

void pass_x11_messages_to_closed_windows() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    // Kept loaded for good: the handler stays Xlib's after SDL lets it go.
    void* xlib = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
    if (!xlib) return;
    using SetErrorHandler = ErrorHandler (*)(ErrorHandler);
    const auto set = reinterpret_cast<SetErrorHandler>(dlsym(xlib, "XSetErrorHandler"));
    if (set) handler_before = set(&pass_closed_window_messages);
}

#else

void pass_x11_messages_to_closed_windows() {}

#endif

}  // namespace fwk
