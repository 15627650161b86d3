/*
 * Holds what progress nodes share: a retained sprite, a clamped percentage and a tint combined
 * from node and sprite.
 */
#include "engine/scene/SpriteProgress.h"

#include <algorithm>

#include "engine/scene/Sprite.h"

namespace engine {

SpriteProgress::SpriteProgress() {
    setAnchorPoint(Vec2(0.5f, 0.5f));
}

SpriteProgress::~SpriteProgress() {
    if (sprite_) sprite_->release();
}

void SpriteProgress::setSprite(Sprite* sprite) {
    assignRetained(sprite_, sprite);
    if (sprite) setContentSize(sprite->getContentSize());
}

void SpriteProgress::setPercentage(float percent) {
    percentage_ = std::clamp(percent, 0.0f, 100.0f);
}

Color4B SpriteProgress::spriteColor(uint8_t opacity) const {
    Color3B c = getColor(), s = sprite_->getColor();
    // The products are computed as int before narrowing, with 255 as full strength: 128 and 128
    // give 16384 / 255 = 64.
    return Color4B{uint8_t(c.r * s.r / 255), uint8_t(c.g * s.g / 255), uint8_t(c.b * s.b / 255),
                   uint8_t(opacity * sprite_->getOpacity() / 255)};
}

}  // namespace engine
