#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/base/Geometry.h"
#include "engine/base/RefCounted.h"
#include "engine/render/Image.h"

namespace engine {

// An image in CPU memory (see Image: RGBA, rows from the top) plus its size.
// Backends keep their own GPU copy keyed by id() and upload again when
// revision() moves, or when their context is gone, from pixels().
// An image loaded from a file may know only its size at first: its pixels
// are decoded on the first call of pixels(), so that a run that draws
// nothing (headless) never inflates any.
// An empty texture (no pixels, size 0 x 0) stands for a resource that could not
// be found; drawing it draws nothing.
class Texture : public RefCounted {
public:
    // Fills the image with the texture's pixels; false when they cannot be
    // had (the texture then keeps its size, transparent).
    using Decoder = std::function<bool(Image& out)>;

    static Texture* createEmpty(const std::string& name);
    static Texture* createWithImage(const std::string& name, Image image);
    // A blank (transparent) texture of the given pixel size (render targets, generated art).
    static Texture* createBlank(const std::string& name, int width, int height);
    // Size now, pixels from `decode` when first asked for.
    static Texture* createDeferred(const std::string& name, int width, int height, Decoder decode);

    const std::string& name() const { return name_; }
    int pixelsWide() const { return width_; }
    int pixelsHigh() const { return height_; }
    Size contentSize() const { return Size(float(width_), float(height_)); }
    bool empty() const { return width_ <= 0 || height_ <= 0; }
    // Whether the pixels are in memory (always, but for a deferred texture
    // not asked for yet).
    bool decoded() const { return !decode_; }

    // The pixels, width * 4 bytes a row; decoded now if need be. Null when empty.
    const uint8_t* pixels() const;
    const Image& image() const;
    // For writing into the pixels in place; call touch() when done.
    Image& mutableImage();
    // Replaces the pixels (and the size); bumps the revision.
    void replaceImage(Image image);
    void touch() { ++revision_; }
    uint64_t revision() const { return revision_; }
    // A process-unique id, stable for the texture's life (backend cache key).
    uint64_t id() const { return id_; }

private:
    Texture(std::string name, Image image);
    void decodeNow() const;

    std::string name_;
    mutable Image image_;
    mutable Decoder decode_;  // set until the deferred pixels are decoded
    int width_ = 0, height_ = 0;
    uint64_t revision_ = 1;
    uint64_t id_;
};

}  // namespace engine
