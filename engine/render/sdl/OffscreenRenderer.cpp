#include "engine/render/sdl/OffscreenRenderer.h"

#include <SDL.h>

#include "engine/base/Log.h"
#include "engine/render/PngFile.h"

namespace engine {

namespace {
SDL_Surface* makeSurface(int width, int height) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) log("render: cannot create a %dx%d surface: %s", width, height, SDL_GetError());
    return s;
}
}  // namespace

OffscreenRenderer::OffscreenRenderer(int width, int height)
    : OffscreenRenderer(makeSurface(width, height)) {}

OffscreenRenderer::OffscreenRenderer(SDL_Surface* surface)
    : SdlRenderer(surface ? SDL_CreateSoftwareRenderer(surface) : nullptr), surface_(surface) {}

OffscreenRenderer::~OffscreenRenderer() {
    releaseRenderer();  // it draws into the surface, so it goes first
    if (surface_) SDL_FreeSurface(surface_);
}

SDL_Surface* OffscreenRenderer::readPixels() {
    if (!surface_) return nullptr;
    return SDL_ConvertSurfaceFormat(surface_, SDL_PIXELFORMAT_ARGB8888, 0);
}

bool OffscreenRenderer::savePng(const std::string& path) {
    if (!surface_) return false;
    std::string why;
    bool ok = PngFile::write(imageOf(surface_), path, why);
    if (!ok) log("render: cannot write %s (%s)", path.c_str(), why.c_str());
    return ok;
}

}  // namespace engine
