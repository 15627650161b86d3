#include "engine/render/sdl/WindowRenderer.h"

#include <SDL.h>

#include "engine/base/Log.h"

namespace engine {

namespace {
SDL_Renderer* createFor(SDL_Window* window) {
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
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

WindowRenderer::WindowRenderer(SDL_Window* window) : SdlRenderer(createFor(window)) {
    if (sdlRenderer()) {
        SDL_RendererInfo info;
        SDL_GetRendererInfo(sdlRenderer(), &info);
        accelerated_ = (info.flags & SDL_RENDERER_ACCELERATED) != 0;
    }
}

void WindowRenderer::present() {
    if (sdlRenderer()) SDL_RenderPresent(sdlRenderer());
}

}  // namespace engine
