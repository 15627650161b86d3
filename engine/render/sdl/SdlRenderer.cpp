#include "engine/render/sdl/SdlRenderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/base/Log.h"
#include "engine/render/DrawList.h"
#include "engine/render/PngFile.h"
#include "engine/render/Texture.h"
#include "engine/render/sdl/OffscreenRenderer.h"
#include "engine/render/sdl/QuadVertices.h"
#include "engine/render/sdl/ScaledImageCache.h"
#include "engine/render/sdl/SoftwareCompositor.h"

namespace engine {

namespace {

// Pixels are RGBA32: the alpha byte is the fourth of each pixel.
bool isOpaque(const SDL_Surface* s) {
    for (int y = 0; y < s->h; ++y) {
        const uint8_t* p = static_cast<const uint8_t*>(s->pixels) + y * s->pitch;
        for (int x = 0; x < s->w; ++x)
            if (p[x * 4 + 3] != 255) return false;
    }
    return true;
}

// Variant bits of an image copy made for QuadVertices::makeUpright().
constexpr int FLIP_V = QuadVertices::FLIP_V, FLIP_U = QuadVertices::FLIP_U,
              TRANSPOSE = QuadVertices::TRANSPOSE, VARIANTS = QuadVertices::VARIANTS;

// The image as variant `v` sees it: transposed first, then mirrored.
SDL_Surface* variantCopy(const SDL_Surface* s, int v) {
    bool t = v & TRANSPOSE;
    int w = t ? s->h : s->w, h = t ? s->w : s->h;
    SDL_Surface* copy = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!copy) return nullptr;
    for (int y = 0; y < h; ++y) {
        auto* row = static_cast<uint32_t*>(copy->pixels) + y * (copy->pitch / 4);
        for (int x = 0; x < w; ++x) {
            int ux = (v & FLIP_U) ? w - 1 - x : x, vy = (v & FLIP_V) ? h - 1 - y : y;
            int ox = t ? vy : ux, oy = t ? ux : vy;
            row[x] = static_cast<const uint32_t*>(s->pixels)[oy * (s->pitch / 4) + ox];
        }
    }
    return copy;
}

// An SDL view of the texture's pixels (decoded now if need be); the caller
// frees the view, never the pixels.
SDL_Surface* viewOf(const Texture* texture) {
    const Image& image = texture->image();
    if (image.empty()) return nullptr;
    return SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(image.rgba.data()), image.width,
                                              image.height, 32, image.stride(),
                                              SDL_PIXELFORMAT_RGBA32);
}

// The pixel format of every output (window and offscreen surface): textures
// uploaded in it are blitted by SDL's software renderer without converting
// each pixel, and copied with a plain memory copy when opaque.
constexpr uint32_t NATIVE_FORMAT = SDL_PIXELFORMAT_ARGB8888;

uint64_t cacheKey(const Texture* texture, int variant) {
    return texture->id() * VARIANTS + uint64_t(variant);
}

}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer)
    : renderer_(renderer), scaled_(std::make_unique<ScaledImageCache>(renderer)) {
    if (!renderer_) return;
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_RendererInfo info;
    // A GPU scales as it samples; only the software renderer gains from copies.
    prescale_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
}

SdlRenderer::~SdlRenderer() {
    releaseRenderer();
}

void SdlRenderer::releaseRenderer() {
    canvases_.clear();
    if (scaled_) scaled_->clear();
    for (auto& [id, cached] : cache_) {
        SDL_DestroyTexture(cached.texture);
        if (cached.pixels) SDL_FreeSurface(cached.pixels);
    }
    cache_.clear();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    renderer_ = nullptr;
}

Size SdlRenderer::outputSize() const {
    int w = 0, h = 0;
    if (renderer_) SDL_GetRendererOutputSize(renderer_, &w, &h);
    return Size(float(w), float(h));
}

const SdlRenderer::CachedTexture* SdlRenderer::textureFor(const Texture* texture, int variant) {
    auto& cached = cache_[cacheKey(texture, variant)];
    cached.lastUsedFrame = frame_;
    if (cached.texture && cached.revision == texture->revision()) return &cached;
    SDL_Surface* view = viewOf(texture);
    if (!view) return nullptr;
    SDL_Surface* variantPixels = variant ? variantCopy(view, variant) : nullptr;
    if (variant && !variantPixels) {
        SDL_FreeSurface(view);
        return nullptr;
    }
    SDL_Surface* pixels = variant ? variantPixels : view;
    const bool opaque = isOpaque(pixels);
    SDL_Surface* native = SDL_ConvertSurfaceFormat(pixels, NATIVE_FORMAT, 0);
    if (variantPixels) SDL_FreeSurface(variantPixels);
    SDL_FreeSurface(view);
    if (!native) {
        log("render: cannot convert texture %s: %s", texture->name().c_str(), SDL_GetError());
        return nullptr;
    }
    int w = 0, h = 0;
    if (cached.texture) SDL_QueryTexture(cached.texture, nullptr, nullptr, &w, &h);
    if (!cached.texture || w != native->w || h != native->h) {
        if (cached.texture) SDL_DestroyTexture(cached.texture);
        cached.texture = SDL_CreateTexture(renderer_, NATIVE_FORMAT, SDL_TEXTUREACCESS_STATIC,
                                           native->w, native->h);
        if (cached.texture) SDL_SetTextureBlendMode(cached.texture, SDL_BLENDMODE_BLEND);
    }
    if (!cached.texture ||
        SDL_UpdateTexture(cached.texture, nullptr, native->pixels, native->pitch) != 0) {
        log("render: cannot upload texture %s: %s", texture->name().c_str(), SDL_GetError());
        SDL_FreeSurface(native);
        if (cached.texture) SDL_DestroyTexture(cached.texture);
        if (cached.pixels) SDL_FreeSurface(cached.pixels);
        cache_.erase(cacheKey(texture, variant));
        return nullptr;
    }
    if (cached.pixels) SDL_FreeSurface(cached.pixels);
    cached.pixels = nullptr;
    if (directTarget())
        cached.pixels = native;
    else
        SDL_FreeSurface(native);
    cached.revision = texture->revision();
    cached.opaque = opaque;
    return &cached;
}

void SdlRenderer::flush(SDL_Texture* texture, bool opaque) {
    if (indices_.empty()) return;
    // The blend mode is taken when the call is queued, so it may change per run.
    if (texture)
        SDL_SetTextureBlendMode(texture, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    if (texture && opaque) ++lastOpaqueCalls_;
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
    lastOpaqueCalls_ = 0;
    lastDirectDraws_ = 0;
    Size out = outputSize();
    float sx = designSize.width > 0 ? out.width / designSize.width : 1.0f;
    float sy = designSize.height > 0 ? out.height / designSize.height : 1.0f;
    SDL_SetRenderDrawColor(renderer_, clear.r, clear.g, clear.b, clear.a);
    SDL_RenderClear(renderer_);

    SDL_Texture* runSdl = nullptr;
    bool runOpaque = false;
    SDL_Surface* direct = directTarget();
    for (const DrawQuad& given : list.quads()) {
        if (given.texture && given.texture->empty()) continue;
        // Fully transparent quads (a faded-out pad) and quads off the output draw nothing.
        if (given.color.a == 0 || !given.meetsOutput(designSize)) continue;
        DrawQuad quad = given;
        int variant = 0;
        SDL_Texture* sdl = nullptr;
        const SDL_Surface* pixels = nullptr;  // what a direct draw copies from
        bool opaque = false;
        if (quad.texture) {
            QuadVertices::makeUpright(quad, variant);
            const CachedTexture* cached = textureFor(quad.texture, variant);
            if (!cached) continue;
            sdl = cached->texture;
            opaque = cached->opaque && quad.color.a == 255;
            pixels = cached->pixels;
        }
        SDL_Vertex v[4];
        QuadVertices::fromQuad(quad, sx, sy, out.height, v);
        if (quad.texture) {
            QuadVertices::snapToTexels(v, quad.texture->pixelsWide(), quad.texture->pixelsHigh());
            if (auto part = prescaled(quad.texture, variant, v)) {
                sdl = part.texture;
                pixels = part.pixels;
                opaque = opaque && sdl;  // a solid fill blends by its colour's alpha
            }
        }
        SDL_Rect at, from;
        if (direct && (pixels || !sdl) && QuadVertices::directRect(v, pixels, at, from)) {
            flush(runSdl, runOpaque);
            SDL_RenderFlush(renderer_);  // what SDL was given goes first
            const SoftwareCompositor::Tint tint{v[0].color.r, v[0].color.g, v[0].color.b,
                                                v[0].color.a};
            if (pixels)
                SoftwareCompositor::blit(pixels, from, direct, at.x, at.y, tint, opaque);
            else
                SoftwareCompositor::fill(direct, at, tint);
            ++lastDirectDraws_;
            continue;
        }
        if (sdl != runSdl || opaque != runOpaque || indices_.empty()) {
            flush(runSdl, runOpaque);
            runSdl = sdl;
            runOpaque = opaque;
        }
        QuadVertices::append(v, vertices_, indices_);
    }
    flush(runSdl, runOpaque);
    evictUnused();
}

ScaledImageCache::Prepared SdlRenderer::prescaled(const Texture* texture, int variant,
                                                  SDL_Vertex* v) {
    if (!prescale_ || !QuadVertices::isUpright(v)) return {};
    const int texW = texture->pixelsWide(), texH = texture->pixelsHigh();
    const float left = std::round(v[0].position.x), right = std::round(v[1].position.x);
    const float top = std::round(v[0].position.y), bottom = std::round(v[3].position.y);
    // Texel edges rounded, so that the parts of a nine-slice meet without a gap.
    ScaledImageCache::Key key;
    key.image = cacheKey(texture, variant);
    key.x = int(std::round(v[0].tex_coord.x * float(texW)));
    key.w = int(std::round(v[1].tex_coord.x * float(texW))) - key.x;
    key.y = int(std::round(v[0].tex_coord.y * float(texH)));
    key.h = int(std::round(v[3].tex_coord.y * float(texH))) - key.y;
    key.drawnW = int(right - left), key.drawnH = int(bottom - top);
    if (key.w == key.drawnW && key.h == key.drawnH) return {};  // snapped already
    ScaledImageCache::Prepared part = scaled_->find(key, texture->revision(), frame_, [&] {
        SDL_Surface* view = viewOf(texture);
        if (!view) return view;
        SDL_Surface* whole = variant ? variantCopy(view, variant) : SDL_DuplicateSurface(view);
        SDL_FreeSurface(view);
        return whole;
    });
    if (!part) return part;
    v[0].position = {left, top}, v[1].position = {right, top};
    v[2].position = {right, bottom}, v[3].position = {left, bottom};
    v[0].tex_coord = {0, 0}, v[1].tex_coord = {1, 0};
    v[2].tex_coord = {1, 1}, v[3].tex_coord = {0, 1};
    if (part.uniform) {
        // The part's colour modulated by the quad's, as the texture would be.
        const SDL_Color c = v[0].color;
        auto mul = [](uint8_t a, uint8_t b) { return uint8_t((a * b + 127) / 255); };
        for (int i = 0; i < 4; ++i)
            v[i].color =
                SDL_Color{mul(part.r, c.r), mul(part.g, c.g), mul(part.b, c.b), mul(part.a, c.a)};
    }
    return part;
}

void SdlRenderer::evictUnused() {
    scaled_->evict(frame_);
    for (auto it = cache_.begin(); it != cache_.end();) {
        if (frame_ - it->second.lastUsedFrame > EVICT_AFTER_FRAMES) {
            SDL_DestroyTexture(it->second.texture);
            if (it->second.pixels) SDL_FreeSurface(it->second.pixels);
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
    std::unique_ptr<OffscreenRenderer>& canvas =
        canvases_[{target->pixelsWide(), target->pixelsHigh()}];
    if (!canvas)
        canvas = std::make_unique<OffscreenRenderer>(target->pixelsWide(), target->pixelsHigh());
    if (!canvas->surface()) return false;
    canvas->draw(list, size, Color4B{0, 0, 0, 0});
    SDL_Surface* drawn = SDL_ConvertSurfaceFormat(canvas->surface(), SDL_PIXELFORMAT_RGBA32, 0);
    if (!drawn) return false;
    // Stored with the first row at the bottom, as GL-style render targets are.
    Image flipped(drawn->w, drawn->h);
    for (int y = 0; y < drawn->h; ++y) {
        const auto* src = static_cast<const uint8_t*>(drawn->pixels) + y * drawn->pitch;
        SDL_memcpy(flipped.row(drawn->h - 1 - y), src, size_t(drawn->w) * 4);
    }
    SDL_FreeSurface(drawn);
    target->replaceImage(std::move(flipped));
    return true;
}

Image SdlRenderer::imageOf(SDL_Surface* surface) {
    Image out;
    SDL_Surface* rgba =
        surface ? SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
    if (!rgba) return out;
    out = Image(rgba->w, rgba->h);
    for (int y = 0; y < rgba->h; ++y)
        SDL_memcpy(out.row(y), static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch,
                   size_t(out.stride()));
    SDL_FreeSurface(rgba);
    return out;
}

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
    bool ok = PngFile::write(imageOf(pixels), path, why);
    if (!ok) log("render: cannot write %s (%s)", path.c_str(), why.c_str());
    SDL_FreeSurface(pixels);
    return ok;
}

}  // namespace engine
