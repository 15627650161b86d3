#include "engine/scene/ProgressBar.h"

#include <algorithm>

#include "engine/render/Texture.h"
#include "engine/scene/Sprite.h"

namespace engine {

ProgressBar::ProgressBar() {
    setAnchorPoint(Vec2(0.5f, 0.5f));
}

ProgressBar::~ProgressBar() {
    if (sprite_) sprite_->release();
}

ProgressBar* ProgressBar::create(Sprite* sprite) {
    auto* bar = new ProgressBar();
    assignRetained(bar->sprite_, sprite);
    if (sprite) bar->setContentSize(sprite->getContentSize());
    bar->autorelease();
    return bar;
}

void ProgressBar::setPercentage(float percent) {
    percentage_ = std::clamp(percent, 0.0f, 100.0f);
}

Rect ProgressBar::visibleRect() const {
    Size size = getContentSize();
    float p = percentage_ / 100.0f;
    auto span = [p](float rate, float mid, float length, float& start, float& extent) {
        float fraction = 1 - std::clamp(rate, 0.0f, 1.0f) * (1 - p);
        start = std::clamp(mid, 0.0f, 1.0f) * (1 - fraction) * length;
        extent = fraction * length;
    };
    float x, w, y, h;
    span(rate_.x, midpoint_.x, size.width, x, w);
    span(rate_.y, midpoint_.y, size.height, y, h);
    return Rect(x, y, w, h);
}

void ProgressBar::draw(DrawList& list, const Affine& transform, uint8_t opacity) {
    if (!sprite_ || !sprite_->getTexture()) return;
    Rect shown = visibleRect();
    if (shown.size.width <= 0 || shown.size.height <= 0) return;
    Size size = getContentSize();
    const Rect& tex = sprite_->getTextureRect();
    // Node y grows upwards, image rows downwards.
    Rect src(tex.minX() + shown.minX() / size.width * tex.size.width,
             tex.minY() + (1 - shown.maxY() / size.height) * tex.size.height,
             shown.size.width / size.width * tex.size.width,
             shown.size.height / size.height * tex.size.height);
    Color3B c = getColor(), s = sprite_->getColor();
    Color4B color{uint8_t(c.r * s.r / 255), uint8_t(c.g * s.g / 255), uint8_t(c.b * s.b / 255),
                  uint8_t(opacity * sprite_->getOpacity() / 255)};
    addQuad(list, transform, shown, sprite_->getTexture(), src, false, false, color);
}

}  // namespace engine
