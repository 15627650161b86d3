#pragma once

#include "engine/scene/Node.h"

namespace engine {

class Sprite;

// Shows the part of a sprite that a percentage asks for, as a bar. Along each
// axis the bar change rate says how much the percentage matters (1: the
// visible length is the percentage, 0: the axis stays whole); the midpoint
// says where the bar grows from (0: left / bottom edge, 1: right / top edge,
// 0.5: the centre). Content size = the sprite's; anchor defaults to the centre.
class ProgressBar : public Node {
public:
    static ProgressBar* create(Sprite* sprite);
    ~ProgressBar() override;

    void setPercentage(float percent);  // clamped to 0..100
    float getPercentage() const { return percentage_; }
    void setMidpoint(Vec2 midpoint) { midpoint_ = midpoint; }
    Vec2 getMidpoint() const { return midpoint_; }
    void setBarChangeRate(Vec2 rate) { rate_ = rate; }
    Vec2 getBarChangeRate() const { return rate_; }
    Sprite* getSprite() const { return sprite_; }

    // The shown part in node space.
    Rect visibleRect() const;

    void draw(DrawList& list, const Affine& transform, uint8_t opacity) override;

protected:
    ProgressBar();

private:
    Sprite* sprite_ = nullptr;  // retained, not a child
    float percentage_ = 0;
    Vec2 midpoint_{0.5f, 0.5f};
    Vec2 rate_{1, 1};
};

}  // namespace engine
