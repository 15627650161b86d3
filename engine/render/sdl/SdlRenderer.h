#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/render/DrawList.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/sdl/ScaledImageCache.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Vertex;

namespace engine {

class OffscreenRenderer;

// Common part of the SDL backends: turns a draw list into SDL_RenderGeometry
// calls (one call per run of quads sharing a texture) on an SDL_Renderer, and
// keeps the GPU copies of the engine's textures.
class SdlRenderer : public Renderer {
public:
    // Textures not drawn for this many frames (10 s) lose their GPU copy; a
    // texture that died never comes back under its id, so this is also how
    // dead ones go. Shorter, and fighters' sheets with their mirrored and
    // turned copies are uploaded again each time one walks back on screen.
    static constexpr uint64_t EVICT_AFTER_FRAMES = 300;

    ~SdlRenderer() override;

    Size outputSize() const override;
    void draw(const DrawList& list, Size designSize, Color4B clear) override;
    bool renderToTexture(const DrawList& list, Size size, Texture* target) override;
    bool savePng(const std::string& path) override;

    // A copy of the current output pixels (ARGB8888); the caller frees it.
    virtual SDL_Surface* readPixels();
    // The pixels of any surface as an engine image (empty on failure).
    static Image imageOf(SDL_Surface* surface);
    SDL_Renderer* sdlRenderer() const { return renderer_; }
    // Geometry calls made by the last draw(); runs of one texture share a call.
    // Quads that do not meet the output or are fully transparent are not
    // submitted; a run of opaque
    // quads (a texture without transparent pixels, drawn at full opacity) is
    // copied without blending, and a change of either splits a run.
    std::size_t lastGeometryCalls() const { return lastCalls_; }
    // How many of those calls copied without blending.
    std::size_t lastOpaqueCalls() const { return lastOpaqueCalls_; }
    // Rectangles the last draw() put into the output itself, not through SDL.
    std::size_t lastDirectDraws() const { return lastDirectDraws_; }

    std::size_t cachedTextureCount() const { return cache_.size(); }
    // Image parts kept scaled to the size they are drawn at (software only).
    const ScaledImageCache& scaledCopies() const { return *scaled_; }

protected:
    // Takes ownership of `renderer`.
    explicit SdlRenderer(SDL_Renderer* renderer);
    // The pixels SDL's software renderer draws into (ARGB8888, or XRGB8888 whose
    // top byte is not shown), for a backend that can reach them: screen-aligned
    // quads drawn at their image's size, and solid ones, are then drawn straight
    // into them, faster than SDL's software blitters do.
    virtual SDL_Surface* directTarget() const { return nullptr; }
    // Destroys the GPU copies and the renderer; safe to call twice. Backends
    // whose renderer draws into memory they own call it before freeing that.
    void releaseRenderer();

private:
    struct CachedTexture {
        SDL_Texture* texture = nullptr;
        uint64_t revision = 0;
        uint64_t lastUsedFrame = 0;
        bool opaque = false;            // every pixel of this revision has alpha 255
        SDL_Surface* pixels = nullptr;  // in the output's format, kept for direct draws
    };
    // The up-to-date GPU copy of `texture` as `variant` sees it, uploaded if
    // need be; null if that failed.
    const CachedTexture* textureFor(const Texture* texture, int variant);
    void flush(SDL_Texture* texture, bool opaque);
    // For the software renderer: an upright quad `v` drawn at another size
    // than its part of the image is pointed at a copy scaled to that size,
    // drawn pixel for pixel, or made a solid quad of the part's one colour;
    // nothing is returned and `v` is unchanged otherwise.
    ScaledImageCache::Prepared prescaled(const Texture* texture, int variant, SDL_Vertex* v);
    void evictUnused();

    SDL_Renderer* renderer_;
    std::unordered_map<uint64_t, CachedTexture> cache_;
    // Software canvases of render targets by pixel size, kept so that the
    // pictures they draw are uploaded once, not at every renderToTexture().
    std::map<std::pair<int, int>, std::unique_ptr<OffscreenRenderer>> canvases_;
    std::unique_ptr<ScaledImageCache> scaled_;
    bool prescale_ = false;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
    uint64_t frame_ = 0;
    std::size_t lastCalls_ = 0;
    std::size_t lastOpaqueCalls_ = 0;
    std::size_t lastDirectDraws_ = 0;
};

}  // namespace engine
