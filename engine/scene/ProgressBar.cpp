/*
 * Draws the part of a sprite that a percentage uncovers, as one quad. visibleRect works out the
 * shown rectangle in node space, and draw maps the same fractions onto the sprite's texture
 * rectangle, so the picture is cropped and not squeezed.
 */
#include "engine/scene/ProgressBar.h"

#include <algorithm>

#include "engine/scene/Sprite.h"

namespace engine {

ProgressBar* ProgressBar::create(Sprite* sprite) {
    auto* bar = new ProgressBar();
    bar->setSprite(sprite);
    bar->autorelease();
    return bar;
}

Rect ProgressBar::visibleRect() const {
    Size size = getContentSize();
    float p = getPercentage() / 100.0f;
    auto span = [p](float rate, float mid, float length, float& start, float& extent) {
        // The hidden share is split around the midpoint. At 25 %, rate 1, midpoint 0.5 and length
        // 200, the fraction is 0.25, the start 0.5 * 0.75 * 200 = 75 and the extent 50. Rate 0
        // gives the full length from 0.
        float fraction = 1 - std::clamp(rate, 0.0f, 1.0f) * (1 - p);
        start = std::clamp(mid, 0.0f, 1.0f) * (1 - fraction) * length;
        extent = fraction * length;
    };
    float x, w, y, h;
    Vec2 mid = getMidpoint();
    span(rate_.x, mid.x, size.width, x, w);
    span(rate_.y, mid.y, size.height, y, h);
    return Rect(x, y, w, h);
}

void ProgressBar::draw(DrawList& list, const Affine& transform, uint8_t opacity) {
    Sprite* sprite = getSprite();
    if (!sprite || !sprite->getTexture()) return;
    Rect shown = visibleRect();
    // Also guards the divisions below, since a non-zero shown side implies a non-zero content
    // side.
    if (shown.size.width <= 0 || shown.size.height <= 0) return;
    Size size = getContentSize();
    const Rect& tex = sprite->getTextureRect();
    // Node y grows upwards, image rows downwards.
    Rect src(tex.minX() + shown.minX() / size.width * tex.size.width,
             tex.minY() + (1 - shown.maxY() / size.height) * tex.size.height,
             shown.size.width / size.width * tex.size.width,
             shown.size.height / size.height * tex.size.height);
    addQuad(list, transform, shown, sprite->getTexture(), src, false, false, spriteColor(opacity));
}

}  // namespace engine
