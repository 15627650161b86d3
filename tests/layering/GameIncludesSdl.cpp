// Compiled with the include paths a game/ file gets; must not compile, because
// game code reaches SDL only through the engine (see tests/CMakeLists.txt).
#include <SDL.h>

int sdlReachedFromGame() {
    return SDL_INIT_VIDEO;
}
