#pragma once

#include <vector>

#include "engine/scene/Node.h"

namespace engine {

class Sprite;

// Shows a sprite as a clock wipe: the part swept clockwise from twelve
// o'clock around the midpoint (fractions of the content size) by the
// percentage of a full turn. Drawn as a fan of triangles (degenerate quads).
// Content size = the sprite's; anchor defaults to the centre.
class RadialProgress : public Node {
public:
    static RadialProgress* create(Sprite* sprite);
    ~RadialProgress() override;

    void setPercentage(float percent);  // clamped to 0..100
    float getPercentage() const { return percentage_; }
    void setMidpoint(Vec2 midpoint) { midpoint_ = midpoint; }
    Vec2 getMidpoint() const { return midpoint_; }
    Sprite* getSprite() const { return sprite_; }

    // The outline of the shown part in node space: the centre, then the
    // boundary points in clockwise order. Empty at 0 %.
    std::vector<Vec2> outline() const;

    void draw(DrawList& list, const Affine& transform, uint8_t opacity) override;

protected:
    RadialProgress();

private:
    Sprite* sprite_ = nullptr;  // retained, not a child
    float percentage_ = 0;
    Vec2 midpoint_{0.5f, 0.5f};
};

}  // namespace engine
