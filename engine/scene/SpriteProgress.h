#pragma once

#include "engine/scene/Node.h"

namespace engine {

class Sprite;

// What the progress nodes share: a sprite shown in part, by a percentage,
// around a midpoint (fractions of the content size). Content size = the
// sprite's; anchor defaults to the centre. Subclasses decide which part shows.
class SpriteProgress : public Node {
public:
    ~SpriteProgress() override;

    void setPercentage(float percent);  // clamped to 0..100
    float getPercentage() const { return percentage_; }
    void setMidpoint(Vec2 midpoint) { midpoint_ = midpoint; }
    Vec2 getMidpoint() const { return midpoint_; }
    Sprite* getSprite() const { return sprite_; }

protected:
    SpriteProgress();
    // For the factories: retains the sprite and takes its content size.
    void setSprite(Sprite* sprite);
    // The sprite's colour and opacity under this node's; only with a sprite.
    Color4B spriteColor(uint8_t opacity) const;

private:
    Sprite* sprite_ = nullptr;  // retained, not a child
    float percentage_ = 0;
    Vec2 midpoint_{0.5f, 0.5f};
};

}  // namespace engine
