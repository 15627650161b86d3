#pragma once

#include <cstdint>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"

namespace engine {

class Texture;

// One textured quad in design coordinates (y up, origin bottom-left).
// Corners and texture coordinates run bottom-left, bottom-right, top-right,
// top-left; uv is normalised with v = 0 at the top row of the image.
// A null texture draws a solid quad in `color`.
struct DrawQuad {
    const Texture* texture = nullptr;
    Vec2 corners[4];
    Vec2 uv[4];
    Color4B color;  // modulation; alpha already includes inherited opacity
};

// What one visit of the node tree produces. Quads are drawn in order; a sprite
// batch emits its children as one contiguous run of one texture, which
// backends submit in a single call.
class DrawList {
public:
    void clear() { quads_.clear(); }
    void add(const DrawQuad& quad) { quads_.push_back(quad); }
    const std::vector<DrawQuad>& quads() const { return quads_; }
    size_t size() const { return quads_.size(); }

private:
    std::vector<DrawQuad> quads_;
};

}  // namespace engine
