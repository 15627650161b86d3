#pragma once

struct SDL_Window;
union SDL_Event;

// Keeps Xlib's fatal paths from ending the program in the middle of a frame.
// Xlib's default handlers call exit() from inside whatever X call failed, so
// static destructors run over a live scene (or the process keeps running with
// no window when an error handler of SDL's swallows it). Instead:
// - an X error about the window (destroyed from outside) is noted, and the
//   window's loop ends the run as a quit would, with lost() saying why;
// - a lost connection to the X server cannot be lived through (every later
//   Xlib call would fail again), so the handler says why in one line and
//   leaves with _exit(1): no destructor, no atexit handler, nothing drawn.
//   The profile needs nothing more: every value it sets is committed then.
// Does nothing for other video drivers.
class XWindowWatch {
public:
    // After the window exists. The handlers stay to the end: the shutdown
    // after a lost window makes X calls that fail too.
    static void install(SDL_Window* window);
    // Looks at a window-manager event SDL passes on: the window's destruction.
    static void notice(const SDL_Event& event);
    // Why the window cannot go on, or null while all is well.
    static const char* lost();
};
