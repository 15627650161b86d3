#pragma once

#include "engine/scene/SpriteProgress.h"

namespace engine {

// Shows the part of a sprite that a percentage asks for, as a bar. Along each
// axis the bar change rate says how much the percentage matters (1: the
// visible length is the percentage, 0: the axis stays whole); the midpoint
// says where the bar grows from (0: left / bottom edge, 1: right / top edge,
// 0.5: the centre).
class ProgressBar : public SpriteProgress {
public:
    static ProgressBar* create(Sprite* sprite);

    void setBarChangeRate(Vec2 rate) { rate_ = rate; }
    Vec2 getBarChangeRate() const { return rate_; }

    // The shown part in node space.
    Rect visibleRect() const;

    void draw(DrawList& list, const Affine& transform, uint8_t opacity) override;

protected:
    ProgressBar() = default;

private:
    Vec2 rate_{1, 1};
};

}  // namespace engine
