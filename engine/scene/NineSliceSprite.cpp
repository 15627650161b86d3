/*
 * Stretches an image to the node's content size while keeping its borders unstretched. The
 * factories fix the texture and source rectangle, setPreferredSize() changes just the content
 * size, and draw() works out the cuts from both, so nothing needs recomputing when size or insets
 * change.
 */
#include "engine/scene/NineSliceSprite.h"

#include <algorithm>

#include "engine/assets/SpriteFrame.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/assets/TextureCache.h"
#include "engine/render/Texture.h"

namespace engine {

NineSliceSprite::NineSliceSprite() {
    setAnchorPoint(Vec2(0.5f, 0.5f));
}

NineSliceSprite::~NineSliceSprite() {
    if (texture_) texture_->release();
}

NineSliceSprite* NineSliceSprite::create(const std::string& filename) {
    Texture* t = TextureCache::instance().addImage(filename);
    return createWithTexture(t, Rect(0, 0, float(t->pixelsWide()), float(t->pixelsHigh())));
}

NineSliceSprite* NineSliceSprite::createWithSpriteFrameName(const std::string& frameName) {
    SpriteFrame* frame = SpriteFrameCache::instance().getSpriteFrameByName(frameName);
    // An unknown frame still yields a sprite, of zero size and without a texture, which draw()
    // skips; callers get no null to test for.
    if (!frame || !frame->getTexture()) return createWithTexture(nullptr, Rect());
    return createWithTexture(frame->getTexture(), frame->getRect());
}

NineSliceSprite* NineSliceSprite::createWithTexture(Texture* texture, const Rect& rect) {
    auto* s = new NineSliceSprite();
    s->setImage(texture, rect);
    s->autorelease();
    return s;
}

void NineSliceSprite::setImage(Texture* texture, const Rect& rect) {
    assignRetained(texture_, texture);
    rect_ = rect;
    setContentSize(rect.size);
}

void NineSliceSprite::setPreferredSize(Size size) {
    setContentSize(size);
}

void NineSliceSprite::setCapInsets(const Rect& centre) {
    centre_ = centre;
}

Rect NineSliceSprite::getCapInsets() const {
    // Insets without area on either axis count as unset. A 30 x 30 image then gets (10, 10, 10,
    // 10).
    if (centre_.size.width > 0 && centre_.size.height > 0) return centre_;
    float w = rect_.size.width, h = rect_.size.height;
    return Rect(w / 3, h / 3, w / 3, h / 3);
}

void NineSliceSprite::draw(DrawList& list, const Affine& transform, uint8_t opacity) {
    if (!texture_ || texture_->empty() || rect_.size.width <= 0 || rect_.size.height <= 0) return;
    Size size = getContentSize();
    Color4B color = drawColor(opacity);
    // Unstretched, the nine pieces make up the image itself: one quad.
    if (size == rect_.size) {
        addQuad(list, transform, Rect(0, 0, size.width, size.height), texture_, rect_, false, false,
                color);
        return;
    }
    Rect in = getCapInsets();
    // Source cuts (image pixels, y down) and destination cuts (node space, y up).
    float sx[4] = {rect_.minX(), rect_.minX() + in.minX(), rect_.minX() + in.maxX(), rect_.maxX()};
    float sy[4] = {rect_.minY(), rect_.minY() + in.minY(), rect_.minY() + in.maxY(), rect_.maxY()};
    // Border widths in image pixels, measured inwards from the edges of rect_.
    float left = in.minX(), right = rect_.size.width - in.maxX();
    float top = in.minY(), bottom = rect_.size.height - in.maxY();
    // Borders that do not fit shrink together. With 10 + 10 of border in a width of 15, kx is 0.75
    // and dx becomes 0, 7.5, 7.5, 15, leaving the middle column empty. The test for a positive sum
    // guards the division.
    float kx = left + right > size.width && left + right > 0 ? size.width / (left + right) : 1;
    float ky = top + bottom > size.height && top + bottom > 0 ? size.height / (top + bottom) : 1;
    float dx[4] = {0, left * kx, size.width - right * kx, size.width};
    // Falls from top to bottom because source row 0 is the top of the image while node y points
    // up. At height 100 with borders of 10 it holds 100, 90, 10, 0, so row 0 covers y 90 to 100.
    float dy[4] = {size.height, size.height - top * ky, bottom * ky, 0};  // by source row
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            Rect src(sx[col], sy[row], sx[col + 1] - sx[col], sy[row + 1] - sy[row]);
            Rect dst(dx[col], dy[row + 1], dx[col + 1] - dx[col], dy[row] - dy[row + 1]);
            // Drops pieces without area, such as borders of zero width or a squeezed-out centre.
            if (src.size.width <= 0 || src.size.height <= 0) continue;
            if (dst.size.width <= 0 || dst.size.height <= 0) continue;
            addQuad(list, transform, dst, texture_, src, false, false, color);
        }
    }
}

}  // namespace engine
