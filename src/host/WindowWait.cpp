#include "host/WindowWait.h"

#include <SDL_syswm.h>
#include <poll.h>

namespace orbelune::host {

namespace {
// However quiet the display, SDL's queue is looked at this often.
constexpr Uint64 LookIntervalMilliseconds = 16;

#if defined(SDL_VIDEO_DRIVER_X11)
int QueuedXEvents(void* display) {
    return QLength(static_cast<Display*>(display));
}
#else
int QueuedXEvents(void*) {
    return 0;
}
#endif
}  // namespace

void PrepareIdleWait(IdleWaiter& waiter, SDL_Window* window) {
    waiter = IdleWaiter{};
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11 &&
        info.info.x11.display) {
        waiter.display = info.info.x11.display;
        waiter.fd = ConnectionNumber(info.info.x11.display);
    }
#else
    (void)window;
#endif
}

bool WaitForEvents(IdleWaiter& waiter, int milliseconds, SDL_Event& event, bool& eventTaken) {
    eventTaken = false;
    if (waiter.fd < 0) {
        eventTaken = SDL_WaitEventTimeout(&event, milliseconds) != 0;
        return eventTaken;
    }
    const Uint64 now = SDL_GetTicks64();
    bool look = now - waiter.lastLook >= LookIntervalMilliseconds ||
                QueuedXEvents(waiter.display) > 0 || SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    if (!look) {
        pollfd connection{waiter.fd, POLLIN, 0};
        look = poll(&connection, 1, milliseconds) > 0;
    }
    if (look) waiter.lastLook = SDL_GetTicks64();
    return look;
}

}  // namespace orbelune::host
