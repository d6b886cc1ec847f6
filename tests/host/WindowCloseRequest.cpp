#include "host/WindowCloseRequest.h"

#include <X11/Xlib.h>
#include <dlfcn.h>

namespace orbelune::test {

// Xlib is opened by hand: only this test needs it, and the build links no X library.
bool SendCloseRequest(const std::string& display, unsigned long window) {
    void* xlib = ::dlopen("libX11.so.6", RTLD_NOW);
    if (!xlib) return false;
    auto open = reinterpret_cast<Display* (*)(const char*)>(::dlsym(xlib, "XOpenDisplay"));
    auto atom =
        reinterpret_cast<Atom (*)(Display*, const char*, Bool)>(::dlsym(xlib, "XInternAtom"));
    auto send = reinterpret_cast<Status (*)(Display*, Window, Bool, long, XEvent*)>(
        ::dlsym(xlib, "XSendEvent"));
    auto sync = reinterpret_cast<int (*)(Display*, Bool)>(::dlsym(xlib, "XSync"));
    auto close = reinterpret_cast<int (*)(Display*)>(::dlsym(xlib, "XCloseDisplay"));
    bool sent = false;
    if (open && atom && send && sync && close) {
        if (Display* x = open(display.c_str())) {
            XEvent event{};
            event.xclient.type = ClientMessage;
            event.xclient.window = window;
            event.xclient.message_type = atom(x, "WM_PROTOCOLS", False);
            event.xclient.format = 32;
            event.xclient.data.l[0] = static_cast<long>(atom(x, "WM_DELETE_WINDOW", False));
            event.xclient.data.l[1] = CurrentTime;
            sent = send(x, window, False, NoEventMask, &event) != 0;
            sync(x, False);
            close(x);
        }
    }
    ::dlclose(xlib);
    return sent;
}

}  // namespace orbelune::test
