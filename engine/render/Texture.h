#pragma once

#include <cstdint>
#include <string>

#include "engine/base/Geometry.h"
#include "engine/base/RefCounted.h"

struct SDL_Surface;

namespace engine {

// An image in CPU memory (RGBA, 8 bits a channel) plus its size. Backends keep
// their own GPU copy keyed by the texture and re-upload when revision() moves.
// An empty texture (no pixels, size 0 x 0) stands for a resource that could not
// be found; drawing it draws nothing.
class Texture : public RefCounted {
public:
    static Texture* createEmpty(const std::string& name);
    // Takes ownership of the surface (converted to RGBA32 if needed).
    static Texture* createFromSurface(const std::string& name, SDL_Surface* surface);
    // A blank RGBA texture of the given pixel size (render targets, generated art).
    static Texture* createBlank(const std::string& name, int width, int height);
    ~Texture() override;

    const std::string& name() const { return name_; }
    int pixelsWide() const { return width_; }
    int pixelsHigh() const { return height_; }
    Size contentSize() const { return Size(float(width_), float(height_)); }
    bool empty() const { return surface_ == nullptr; }

    SDL_Surface* surface() const { return surface_; }
    // Replaces the pixels; bumps the revision so backends re-upload.
    void replaceSurface(SDL_Surface* surface);
    void touch() { ++revision_; }
    uint64_t revision() const { return revision_; }
    // A process-unique id, stable for the texture's life (backend cache key).
    uint64_t id() const { return id_; }

private:
    Texture(std::string name, SDL_Surface* surface);
    std::string name_;
    SDL_Surface* surface_ = nullptr;
    int width_ = 0, height_ = 0;
    uint64_t revision_ = 1;
    uint64_t id_;
};

}  // namespace engine
