#include "host/desktop/XWindowWatch.h"

#include <SDL.h>

#ifdef BRAWLER_X11
#include <SDL_syswm.h>
#include <unistd.h>

#include <cstdio>

namespace {

Display* display = nullptr;
Window window = 0;
const char* reason = nullptr;
bool otherErrorSaid = false;

const char* const DESTROYED = "the window was destroyed from outside";

// Xlib forbids X requests in here: only note what happened.
int onError(Display*, XErrorEvent* error) {
    if (error->resourceid == window &&
        (error->error_code == BadWindow || error->error_code == BadDrawable)) {
        reason = DESTROYED;
    } else if (!otherErrorSaid) {
        otherErrorSaid = true;
        std::fprintf(stderr, "brawler: X error %d (request %d) ignored\n", int(error->error_code),
                     int(error->request_code));
    }
    return 0;
}

[[noreturn]] int onIOError(Display*) {
    std::fprintf(stderr, "brawler: the connection to the X display was lost; the game ends\n");
    std::fflush(stderr);
    _exit(1);
}

}  // namespace

void XWindowWatch::install(SDL_Window* sdlWindow) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(sdlWindow, &info) || info.subsystem != SDL_SYSWM_X11) return;
    display = info.info.x11.display;
    window = info.info.x11.window;
    reason = nullptr;
    XSetErrorHandler(onError);
    XSetIOErrorHandler(onIOError);
    // DestroyNotify reaches us as a window-manager event.
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
}

void XWindowWatch::notice(const SDL_Event& event) {
    if (!display || event.type != SDL_SYSWMEVENT || !event.syswm.msg ||
        event.syswm.msg->subsystem != SDL_SYSWM_X11)
        return;
    const XEvent& x = event.syswm.msg->msg.x11.event;
    if (x.type == DestroyNotify && x.xdestroywindow.window == window) reason = DESTROYED;
}

const char* XWindowWatch::lost() {
    return reason;
}

#else  // without X11 there is nothing to watch

void XWindowWatch::install(SDL_Window*) {}
void XWindowWatch::notice(const SDL_Event&) {}
const char* XWindowWatch::lost() {
    return nullptr;
}

#endif
