/*
 * Turns a texture, image file or sprite frame into a node that draws one quad. The factories build
 * a sprite, run the matching init and hand it to the autorelease pool. Changes of the rectangle go
 * through setTextureRect, which keeps the content size equal to it. Texture and frame are held by
 * retained references until replaced or destroyed.
 */
#include "engine/scene/Sprite.h"

#include "engine/assets/SpriteFrame.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/assets/TextureCache.h"
#include "engine/render/Texture.h"

namespace engine {

namespace {
template <class T>
T* finish(T* sprite) {
    // Gives the creation reference to the pool, so a caller that keeps the sprite must retain it.
    sprite->autorelease();
    return sprite;
}
}  // namespace

Sprite::Sprite() {
    setAnchorPoint(Vec2(0.5f, 0.5f));
}

Sprite::~Sprite() {
    if (texture_) texture_->release();
    if (frame_) frame_->release();
}

Sprite* Sprite::create() {
    return finish(new Sprite());
}

Sprite* Sprite::create(const std::string& filename) {
    auto* s = new Sprite();
    s->initWithFile(filename);
    return finish(s);
}

Sprite* Sprite::createWithTexture(Texture* texture) {
    auto* s = new Sprite();
    s->initWithTexture(texture);
    return finish(s);
}

Sprite* Sprite::createWithTexture(Texture* texture, const Rect& rect) {
    auto* s = new Sprite();
    s->initWithTexture(texture, rect);
    return finish(s);
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    auto* s = new Sprite();
    s->initWithSpriteFrame(frame);
    return finish(s);
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& frameName) {
    auto* s = new Sprite();
    s->initWithSpriteFrameName(frameName);
    return finish(s);
}

bool Sprite::initWithFile(const std::string& filename) {
    return initWithTexture(TextureCache::instance().addImage(filename));
}

bool Sprite::initWithTexture(Texture* texture) {
    Rect whole;
    if (texture) whole.size = texture->contentSize();
    return initWithTexture(texture, whole);
}

bool Sprite::initWithTexture(Texture* texture, const Rect& rect) {
    assignRetained(texture_, texture);
    setTextureRect(rect);
    return true;
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame) {
    setSpriteFrame(frame);
    return true;
}

bool Sprite::initWithSpriteFrameName(const std::string& frameName) {
    setSpriteFrame(frameName);
    return true;
}

void Sprite::setTexture(Texture* texture) {
    assignRetained(texture_, texture);
    // A usable rectangle survives the swap: 64x32 stays 64x32 whatever the new texture's size.
    // With a width or height of 0 it becomes the whole texture.
    if (textureRect_.size.width <= 0 || textureRect_.size.height <= 0) {
        Rect whole;
        if (texture) whole.size = texture->contentSize();
        setTextureRect(whole);
    }
}

void Sprite::setTexture(const std::string& filename) {
    setTexture(TextureCache::instance().addImage(filename));
}

void Sprite::setTextureRect(const Rect& rect) {
    textureRect_ = rect;
    setContentSize(rect.size);
}

void Sprite::setSpriteFrame(SpriteFrame* frame) {
    // A null frame keeps the current picture; on a new sprite that means no texture, so draw emits
    // nothing.
    if (!frame) return;
    assignRetained(frame_, frame);
    assignRetained(texture_, frame->getTexture());
    setTextureRect(frame->getRect());
}

void Sprite::setSpriteFrame(const std::string& frameName) {
    setSpriteFrame(SpriteFrameCache::instance().getSpriteFrameByName(frameName));
}

// Compares texture and rectangle rather than frame_, because setTexture and setTextureRect leave
// frame_ unchanged. Two frames with the same texture and rectangle both match.
bool Sprite::isFrameDisplayed(const SpriteFrame* frame) const {
    return frame && frame->getTexture() == texture_ && frame->getRect() == textureRect_;
}

void Sprite::draw(DrawList& list, const Affine& transform, uint8_t opacity) {
    if (!texture_) return;
    // The quad starts at the node's local origin; the rectangle's own origin just selects the
    // image pixels.
    addQuad(list, transform, Rect(0, 0, textureRect_.size.width, textureRect_.size.height),
            texture_, textureRect_, flipX_, flipY_, drawColor(opacity));
}

}  // namespace engine
