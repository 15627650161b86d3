#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/DrawList.h"
#include "engine/render/Renderer.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Vertex;

namespace engine {

// Common part of the SDL backends: turns a draw list into SDL_RenderGeometry
// calls (one call per run of quads sharing a texture) on an SDL_Renderer, and
// keeps the GPU copies of the engine's textures.
class SdlRenderer : public Renderer {
public:
    ~SdlRenderer() override;

    Size outputSize() const override;
    void draw(const DrawList& list, Size designSize, Color4B clear) override;
    bool renderToTexture(const DrawList& list, Size size, Texture* target) override;
    bool savePng(const std::string& path) override;

    // A copy of the current output pixels (ARGB8888); the caller frees it.
    virtual SDL_Surface* readPixels();
    SDL_Renderer* sdlRenderer() const { return renderer_; }
    // Geometry calls made by the last draw(); runs of one texture share a call.
    std::size_t lastGeometryCalls() const { return lastCalls_; }
    std::size_t cachedTextureCount() const { return cache_.size(); }

    // Appends the two triangles of `quad`, mapped from design coordinates (y up)
    // to pixels (y down) with the exact-fit scale (sx, sy) and output height.
    static void appendQuad(const DrawQuad& quad, float sx, float sy, float outputHeight,
                           std::vector<SDL_Vertex>& vertices, std::vector<int>& indices);

protected:
    // Takes ownership of `renderer`.
    explicit SdlRenderer(SDL_Renderer* renderer);
    // Destroys the GPU copies and the renderer; safe to call twice. Backends
    // whose renderer draws into memory they own call it before freeing that.
    void releaseRenderer();

private:
    struct CachedTexture {
        SDL_Texture* texture = nullptr;
        uint64_t revision = 0;
        uint64_t lastUsedFrame = 0;
    };
    SDL_Texture* textureFor(const Texture* texture);
    void flush(SDL_Texture* texture);
    void evictUnused();

    SDL_Renderer* renderer_;
    std::unordered_map<uint64_t, CachedTexture> cache_;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
    uint64_t frame_ = 0;
    std::size_t lastCalls_ = 0;
};

}  // namespace engine
