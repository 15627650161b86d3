/*
 * Creates textures and keeps their pixels in RGBA32. The factories all go through the private
 * constructor, which converts the surface and takes the next id, and they return autoreleased
 * objects.
 */
#include "engine/render/Texture.h"

#include <SDL.h>

namespace engine {

namespace {
uint64_t nextTextureId() {
    static uint64_t next = 1;
    return next++;
}

// Consumes its argument: the original is freed even when the conversion fails, and the null that
// results makes the texture an empty one.
SDL_Surface* toRgba(SDL_Surface* surface) {
    if (!surface || surface->format->format == SDL_PIXELFORMAT_RGBA32) return surface;
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(surface);
    return converted;
}
}  // namespace

Texture::Texture(std::string name, SDL_Surface* surface)
    : name_(std::move(name)), surface_(toRgba(surface)), id_(nextTextureId()) {
    if (surface_) {
        width_ = surface_->w;
        height_ = surface_->h;
    }
}

Texture::~Texture() {
    if (surface_) SDL_FreeSurface(surface_);
}

Texture* Texture::createEmpty(const std::string& name) {
    auto* t = new Texture(name, nullptr);
    t->autorelease();
    return t;
}

Texture* Texture::createFromSurface(const std::string& name, SDL_Surface* surface) {
    auto* t = new Texture(name, surface);
    t->autorelease();
    return t;
}

Texture* Texture::createBlank(const std::string& name, int width, int height) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (s) SDL_FillRect(s, nullptr, 0);
    return createFromSurface(name, s);
}

// `surface` must not be the one already held, as that is freed first. Null empties the texture,
// and the revision still moves.
void Texture::replaceSurface(SDL_Surface* surface) {
    if (surface_) SDL_FreeSurface(surface_);
    surface_ = toRgba(surface);
    width_ = surface_ ? surface_->w : 0;
    height_ = surface_ ? surface_->h : 0;
    ++revision_;
}

}  // namespace engine
