/*
 * Ties a rectangle to its texture and keeps that texture alive for the frame's lifetime; create()
 * returns an autoreleased frame, so a holder such as SpriteFrameCache must retain it.
 */
#include "engine/assets/SpriteFrame.h"

#include "engine/render/Texture.h"

namespace engine {

SpriteFrame::SpriteFrame(Texture* texture, const Rect& rect) : texture_(texture), rect_(rect) {
    if (texture_) texture_->retain();
}

SpriteFrame::~SpriteFrame() {
    if (texture_) texture_->release();
}

SpriteFrame* SpriteFrame::create(Texture* texture, const Rect& rect) {
    auto* frame = new SpriteFrame(texture, rect);
    frame->autorelease();
    return frame;
}

bool SpriteFrame::empty() const {
    return !texture_ || texture_->empty();
}

}  // namespace engine
