#pragma once

#include <algorithm>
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
    // 0, or the number of the rectangle the quad is clipped to (see
    // DrawList::addClip), for a quad that its view could not cut itself.
    uint16_t clip = 0;

    // Whether any part of the quad's bounds lies inside a screen of `design` size.
    bool meetsOutput(Size design) const {
        float minX = corners[0].x, maxX = minX, minY = corners[0].y, maxY = minY;
        for (const Vec2& c : corners) {
            minX = std::min(minX, c.x), maxX = std::max(maxX, c.x);
            minY = std::min(minY, c.y), maxY = std::max(maxY, c.y);
        }
        return maxX > 0 && minX < design.width && maxY > 0 && minY < design.height;
    }
};

// What one visit of the node tree produces. Quads are drawn in order; a sprite
// batch emits its children as one contiguous run of one texture, which
// backends submit in a single call.
class DrawList {
public:
    // How far beyond the screen a quad may reach and still be kept: rounding
    // in the transforms never drops a quad that touches an edge.
    static constexpr float SCREEN_CULL_MARGIN = 4;
    // The cull rectangle of a list drawn onto a screen of `design` size.
    static constexpr Rect screenCullRect(Size design) {
        return Rect(-SCREEN_CULL_MARGIN, -SCREEN_CULL_MARGIN, design.width + 2 * SCREEN_CULL_MARGIN,
                    design.height + 2 * SCREEN_CULL_MARGIN);
    }

    // Keeps the cull rectangle: it belongs to where the list is drawn.
    void clear() {
        quads_.clear();
        clips_.clear();
    }
    void add(const DrawQuad& quad) { quads_.push_back(quad); }
    const std::vector<DrawQuad>& quads() const { return quads_; }
    size_t size() const { return quads_.size(); }

    // A clipping rectangle (design space) that quads name by the number
    // returned, 1 or more; the same rectangle twice in a row gets one number.
    // Backends that can clip (scissor) cut such quads to it; the others draw
    // them whole.
    uint16_t addClip(const Rect& rect) {
        if (!clips_.empty() && clips_.back() == rect) return uint16_t(clips_.size());
        if (clips_.size() == UINT16_MAX) return uint16_t(clips_.size());  // the last one stands in
        clips_.push_back(rect);
        return uint16_t(clips_.size());
    }
    const Rect& clipRect(uint16_t clip) const { return clips_[clip - 1u]; }

    // While set, the visit leaves out quads lying wholly outside `rect`
    // (design space). Unset by default: lists drawn into their own canvas
    // (render targets, clipped views) keep everything.
    void setCullRect(const Rect& rect) {
        cullRect_ = rect;
        culling_ = true;
    }
    void clearCullRect() { culling_ = false; }
    bool isCulling() const { return culling_; }
    // True when `local` mapped through `transform` lies wholly outside the
    // cull rectangle. Uses the exact axis-aligned bounds of the mapped
    // rectangle, so rotation, scale and mirroring are safe; a NaN keeps the quad.
    bool culls(const Affine& t, const Rect& local) const {
        if (!culling_) return false;
        const float ax0 = t.a * local.minX(), ax1 = t.a * local.maxX();
        const float cy0 = t.c * local.minY(), cy1 = t.c * local.maxY();
        const float maxX = t.tx + std::max(ax0, ax1) + std::max(cy0, cy1);
        const float minX = t.tx + std::min(ax0, ax1) + std::min(cy0, cy1);
        if (maxX < cullRect_.minX() || minX > cullRect_.maxX()) return true;
        const float bx0 = t.b * local.minX(), bx1 = t.b * local.maxX();
        const float dy0 = t.d * local.minY(), dy1 = t.d * local.maxY();
        const float maxY = t.ty + std::max(bx0, bx1) + std::max(dy0, dy1);
        const float minY = t.ty + std::min(bx0, bx1) + std::min(dy0, dy1);
        return maxY < cullRect_.minY() || minY > cullRect_.maxY();
    }

private:
    std::vector<DrawQuad> quads_;
    std::vector<Rect> clips_;
    Rect cullRect_;
    bool culling_ = false;
};

}  // namespace engine
