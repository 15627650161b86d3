/*
 * Resolves a name to a texture and a pixel rectangle within it, then draws that part as one quad.
 * Each UiImage holds its own reference to the texture, so copies can share it and be destroyed in
 * any order.
 */
#include "engine/ui/UiImage.h"

#include "engine/assets/SpriteFrame.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/assets/TextureCache.h"
#include "engine/render/DrawList.h"
#include "engine/render/Texture.h"

namespace engine {

UiImage::UiImage(const UiImage& other) : name_(other.name_), rect_(other.rect_) {
    assignRetained(texture_, other.texture_);
}

UiImage& UiImage::operator=(const UiImage& other) {
    if (this == &other) return *this;
    name_ = other.name_;
    rect_ = other.rect_;
    assignRetained(texture_, other.texture_);
    return *this;
}

UiImage::~UiImage() {
    if (texture_) texture_->release();
}

void UiImage::load(const std::string& name) {
    name_ = name;
    Texture* texture = nullptr;
    // Reset before the lookup, so an empty name leaves a size of 0 x 0 and, below, no texture.
    rect_ = Rect();
    if (!name.empty()) {
        SpriteFrameCache& frames = SpriteFrameCache::instance();
        if (frames.hasSpriteFrame(name)) {
            SpriteFrame* frame = frames.getSpriteFrameByName(name);
            texture = frame->getTexture();
            rect_ = frame->getRect();
        } else {
            texture = TextureCache::instance().addImage(name);
            rect_ = Rect(0, 0, float(texture->pixelsWide()), float(texture->pixelsHigh()));
        }
    }
    assignRetained(texture_, texture);
}

bool UiImage::empty() const {
    return !texture_ || texture_->empty();
}

void UiImage::draw(DrawList& list, const Affine& transform, const Rect& local,
                   Color4B color) const {
    // empty() also covers a null texture_, which the next line dereferences.
    if (empty() || rect_.size.width <= 0 || rect_.size.height <= 0) return;
    float w = float(texture_->pixelsWide()), h = float(texture_->pixelsHigh());
    DrawQuad q;
    q.texture = texture_;
    q.color = color;
    q.corners[0] = transform.apply({local.minX(), local.minY()});
    q.corners[1] = transform.apply({local.maxX(), local.minY()});
    q.corners[2] = transform.apply({local.maxX(), local.maxY()});
    q.corners[3] = transform.apply({local.minX(), local.maxY()});
    // Pixels become fractions of the texture: a frame at x 64, 32 wide, in a 256 wide texture
    // spans 0.25 to 0.375.
    float u0 = rect_.minX() / w, u1 = rect_.maxX() / w;
    float v0 = rect_.minY() / h, v1 = rect_.maxY() / h;  // v0: top edge
    // The rectangle's y counts down from the top while node y goes up, so the lower corners take
    // v1.
    q.uv[0] = {u0, v1};
    q.uv[1] = {u1, v1};
    q.uv[2] = {u1, v0};
    q.uv[3] = {u0, v0};
    list.add(q);
}

}  // namespace engine
