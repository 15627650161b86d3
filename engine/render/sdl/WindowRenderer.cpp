#include "engine/render/sdl/WindowRenderer.h"

#include <SDL.h>

#include "engine/base/Log.h"

namespace engine {

namespace {
SDL_Renderer* createFor(SDL_Window* window) {
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    // The window's surface (used by the software renderer alone) is then shared
    // memory shown by the window system; by default SDL makes it a texture of an
    // accelerated renderer, which on a machine without a GPU rasterises the
    // whole window once more at each present. A user's setting still wins.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_Renderer* r =
        SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (r) {
        SDL_RendererInfo info;
        SDL_GetRendererInfo(r, &info);
        log("render: accelerated renderer %s", info.name);
        return r;
    }
    log("render: no accelerated renderer (%s), drawing in software", SDL_GetError());
    r = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!r) log("render: cannot create a renderer: %s", SDL_GetError());
    return r;
}
}  // namespace

WindowRenderer::WindowRenderer(SDL_Window* window)
    : SdlRenderer(createFor(window)), window_(window) {
    if (sdlRenderer()) {
        SDL_RendererInfo info;
        SDL_GetRendererInfo(sdlRenderer(), &info);
        accelerated_ = (info.flags & SDL_RENDERER_ACCELERATED) != 0;
    }
}

SDL_Surface* WindowRenderer::directTarget() const {
    if (accelerated_ || !sdlRenderer()) return nullptr;
    // The surface the software renderer draws into (made again after a resize).
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (!surface) return nullptr;
    // Pixels as the compositor writes them; an XRGB window does not show the top byte.
    const uint32_t format = surface->format->format;
    return format == SDL_PIXELFORMAT_ARGB8888 || format == SDL_PIXELFORMAT_RGB888 ? surface
                                                                                  : nullptr;
}

void WindowRenderer::present() {
    if (sdlRenderer()) SDL_RenderPresent(sdlRenderer());
}

}  // namespace engine
