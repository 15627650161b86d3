#include "engine/render/sdl/ScaledImageCache.h"

#include <SDL.h>

#include "engine/base/Log.h"

namespace engine {

namespace {
// The format of every output: a copy in it is blitted without conversion.
constexpr uint32_t OUTPUT_FORMAT = SDL_PIXELFORMAT_ARGB8888;
}  // namespace

std::size_t ScaledImageCache::KeyHash::operator()(const Key& k) const {
    uint64_t h = k.image * 0x9E3779B97F4A7C15ull;
    for (int v : {k.x, k.y, k.w, k.h, k.drawnW, k.drawnH})
        h = (h ^ uint64_t(uint32_t(v))) * 0x100000001B3ull;
    return std::size_t(h ^ (h >> 29));
}

ScaledImageCache::~ScaledImageCache() {
    clear();
}

void ScaledImageCache::clear() {
    for (auto& [key, entry] : entries_) drop(entry);
    entries_.clear();
}

void ScaledImageCache::drop(Entry& entry) {
    if (entry.prepared.texture) {
        SDL_DestroyTexture(entry.prepared.texture);
        pixels_ -= std::size_t(entry.prepared.pixels->w) * std::size_t(entry.prepared.pixels->h);
        SDL_FreeSurface(entry.prepared.pixels);
    }
    entry.prepared = Prepared{};
}

ScaledImageCache::Prepared ScaledImageCache::find(const Key& key, uint64_t revision, uint64_t frame,
                                                  const std::function<SDL_Surface*()>& image) {
    if (key.w <= 0 || key.h <= 0 || key.drawnW <= 0 || key.drawnH <= 0) return {};
    auto [it, added] = entries_.try_emplace(key);
    Entry& entry = it->second;
    const uint64_t seen = entry.lastFrame;
    entry.lastFrame = frame;
    if (entry.prepared && entry.revision == revision) return entry.prepared;
    if (entry.prepared) {  // the pixels changed: start over, as for a new part
        drop(entry);
        return {};
    }
    const std::size_t size = std::size_t(key.drawnW) * std::size_t(key.drawnH);
    if (added || seen + 1 != frame) return {};
    SDL_Surface* whole = image();
    if (!whole) return {};
    if (!uniformColour(key, whole, entry.prepared) && pixels_ + size <= PIXEL_BUDGET) {
        if (make(key, whole, entry.prepared)) {
            pixels_ += size;
        }
    }
    SDL_FreeSurface(whole);
    entry.revision = revision;
    return entry.prepared;
}

bool ScaledImageCache::uniformColour(const Key& key, const SDL_Surface* image, Prepared& out) {
    if (image->format->format != SDL_PIXELFORMAT_RGBA32 || key.x < 0 || key.y < 0 ||
        key.x + key.w > image->w || key.y + key.h > image->h)
        return false;
    const auto* first = static_cast<const uint8_t*>(image->pixels) + key.y * image->pitch;
    const uint32_t colour = reinterpret_cast<const uint32_t*>(first)[key.x];
    for (int y = 0; y < key.h; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(first + y * image->pitch) + key.x;
        for (int x = 0; x < key.w; ++x)
            if (row[x] != colour) return false;
    }
    const auto* bytes = reinterpret_cast<const uint8_t*>(&colour);  // RGBA32: bytes in that order
    out.uniform = true;
    out.r = bytes[0], out.g = bytes[1], out.b = bytes[2], out.a = bytes[3];
    return true;
}

bool ScaledImageCache::make(const Key& key, SDL_Surface* image, Prepared& out) {
    SDL_Surface* scaled =
        SDL_CreateRGBSurfaceWithFormat(0, key.drawnW, key.drawnH, 32, OUTPUT_FORMAT);
    if (!scaled) return false;
    SDL_Rect from{key.x, key.y, key.w, key.h}, to{0, 0, key.drawnW, key.drawnH};
    // Without blending the copy keeps each pixel's alpha for the draw to blend.
    SDL_SetSurfaceBlendMode(image, SDL_BLENDMODE_NONE);
    SDL_Texture* texture = nullptr;
    if (SDL_BlitScaled(image, &from, scaled, &to) == 0) {
        texture = SDL_CreateTexture(renderer_, OUTPUT_FORMAT, SDL_TEXTUREACCESS_STATIC, key.drawnW,
                                    key.drawnH);
        if (texture && SDL_UpdateTexture(texture, nullptr, scaled->pixels, scaled->pitch) != 0) {
            SDL_DestroyTexture(texture);
            texture = nullptr;
        }
    }
    if (!texture) {
        log("render: cannot make a %dx%d copy: %s", key.drawnW, key.drawnH, SDL_GetError());
        SDL_FreeSurface(scaled);
        return false;
    }
    out.texture = texture;
    out.pixels = scaled;
    return true;
}

void ScaledImageCache::evict(uint64_t frame) {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (frame - it->second.lastFrame > EVICT_AFTER_FRAMES) {
            drop(it->second);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine
