#include "engine/render/SdlRenderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include "engine/base/Log.h"
#include "engine/render/DrawList.h"
#include "engine/render/OffscreenRenderer.h"
#include "engine/render/PngFile.h"
#include "engine/render/Texture.h"

namespace engine {

namespace {
// Textures not drawn for this many frames lose their GPU copy; a texture that
// died never comes back under its id, so this is also how dead ones go.
constexpr uint64_t EVICT_AFTER_FRAMES = 90;

SDL_Color toSdl(Color4B c) {
    return SDL_Color{c.r, c.g, c.b, c.a};
}
}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer) : renderer_(renderer) {
    if (renderer_) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

SdlRenderer::~SdlRenderer() {
    releaseRenderer();
}

void SdlRenderer::releaseRenderer() {
    for (auto& [id, cached] : cache_) SDL_DestroyTexture(cached.texture);
    cache_.clear();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    renderer_ = nullptr;
}

Size SdlRenderer::outputSize() const {
    int w = 0, h = 0;
    if (renderer_) SDL_GetRendererOutputSize(renderer_, &w, &h);
    return Size(float(w), float(h));
}

void SdlRenderer::appendQuad(const DrawQuad& quad, float sx, float sy, float outputHeight,
                             std::vector<SDL_Vertex>& vertices, std::vector<int>& indices) {
    int base = int(vertices.size());
    SDL_Color color = toSdl(quad.color);
    // Top-left, top-right, bottom-right, bottom-left on screen: SDL's software
    // renderer recognises unrotated quads in this order and blits them as
    // rectangles, many times faster than rasterising two triangles.
    for (int i : {3, 2, 1, 0}) {
        SDL_Vertex v;
        v.position = SDL_FPoint{quad.corners[i].x * sx, outputHeight - quad.corners[i].y * sy};
        v.color = color;
        v.tex_coord = SDL_FPoint{quad.uv[i].x, quad.uv[i].y};
        vertices.push_back(v);
    }
    for (int i : {0, 1, 2, 0, 2, 3}) indices.push_back(base + i);
}

SDL_Texture* SdlRenderer::textureFor(const Texture* texture) {
    auto& cached = cache_[texture->id()];
    cached.lastUsedFrame = frame_;
    if (cached.texture && cached.revision == texture->revision()) return cached.texture;
    SDL_Surface* pixels = texture->surface();
    int w = 0, h = 0;
    if (cached.texture) SDL_QueryTexture(cached.texture, nullptr, nullptr, &w, &h);
    if (cached.texture && w == pixels->w && h == pixels->h) {
        SDL_UpdateTexture(cached.texture, nullptr, pixels->pixels, pixels->pitch);
    } else {
        if (cached.texture) SDL_DestroyTexture(cached.texture);
        cached.texture = SDL_CreateTextureFromSurface(renderer_, pixels);
        if (!cached.texture) {
            log("render: cannot upload texture %s: %s", texture->name().c_str(), SDL_GetError());
            return nullptr;
        }
        SDL_SetTextureBlendMode(cached.texture, SDL_BLENDMODE_BLEND);
    }
    cached.revision = texture->revision();
    return cached.texture;
}

void SdlRenderer::flush(SDL_Texture* texture) {
    if (indices_.empty()) return;
    SDL_RenderGeometry(renderer_, texture, vertices_.data(), int(vertices_.size()), indices_.data(),
                       int(indices_.size()));
    ++lastCalls_;
    vertices_.clear();
    indices_.clear();
}

void SdlRenderer::draw(const DrawList& list, Size designSize, Color4B clear) {
    if (!renderer_) return;
    ++frame_;
    lastCalls_ = 0;
    Size out = outputSize();
    float sx = designSize.width > 0 ? out.width / designSize.width : 1.0f;
    float sy = designSize.height > 0 ? out.height / designSize.height : 1.0f;
    SDL_SetRenderDrawColor(renderer_, clear.r, clear.g, clear.b, clear.a);
    SDL_RenderClear(renderer_);

    const Texture* runTexture = nullptr;
    SDL_Texture* runSdl = nullptr;
    for (const DrawQuad& quad : list.quads()) {
        if (quad.texture && quad.texture->empty()) continue;
        if (quad.texture != runTexture || indices_.empty()) {
            flush(runSdl);
            runTexture = quad.texture;
            runSdl = quad.texture ? textureFor(quad.texture) : nullptr;
            if (quad.texture && !runSdl) continue;
        }
        appendQuad(quad, sx, sy, out.height, vertices_, indices_);
    }
    flush(runSdl);
    evictUnused();
}

void SdlRenderer::evictUnused() {
    for (auto it = cache_.begin(); it != cache_.end();) {
        if (frame_ - it->second.lastUsedFrame > EVICT_AFTER_FRAMES) {
            SDL_DestroyTexture(it->second.texture);
            it = cache_.erase(it);
        } else {
            ++it;
        }
    }
}

bool SdlRenderer::renderToTexture(const DrawList& list, Size size, Texture* target) {
    if (!target || target->empty()) return false;
    // A private software canvas of the target's size works under every backend
    // and keeps the main output untouched.
    OffscreenRenderer canvas(target->pixelsWide(), target->pixelsHigh());
    if (!canvas.surface()) return false;
    canvas.draw(list, size, Color4B{0, 0, 0, 0});
    SDL_Surface* drawn = SDL_ConvertSurfaceFormat(canvas.surface(), SDL_PIXELFORMAT_RGBA32, 0);
    if (!drawn) return false;
    // Stored with the first row at the bottom, as GL-style render targets are.
    SDL_Surface* flipped =
        SDL_CreateRGBSurfaceWithFormat(0, drawn->w, drawn->h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!flipped) {
        SDL_FreeSurface(drawn);
        return false;
    }
    for (int y = 0; y < drawn->h; ++y) {
        const auto* src = static_cast<const uint8_t*>(drawn->pixels) + y * drawn->pitch;
        auto* dst = static_cast<uint8_t*>(flipped->pixels) + (drawn->h - 1 - y) * flipped->pitch;
        SDL_memcpy(dst, src, size_t(drawn->w) * 4);
    }
    SDL_FreeSurface(drawn);
    target->replaceSurface(flipped);
    return true;
}

// The caller frees the returned surface; null means that it could not be created or the renderer
// could not be read.
SDL_Surface* SdlRenderer::readPixels() {
    Size out = outputSize();
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, int(out.width), int(out.height), 32,
                                                    SDL_PIXELFORMAT_ARGB8888);
    if (!s) return nullptr;
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, s->pixels, s->pitch) !=
        0) {
        SDL_FreeSurface(s);
        return nullptr;
    }
    return s;
}

bool SdlRenderer::savePng(const std::string& path) {
    SDL_Surface* pixels = readPixels();
    if (!pixels) return false;
    std::string why;
    bool ok = PngFile::write(pixels, path, why);
    if (!ok) log("render: cannot write %s (%s)", path.c_str(), why.c_str());
    // Freed whether or not the write succeeded.
    SDL_FreeSurface(pixels);
    return ok;
}

}  // namespace engine
