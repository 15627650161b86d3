#pragma once

#include <vector>

#include "engine/scene/SpriteProgress.h"

namespace engine {

// Shows a sprite as a clock wipe: the part swept clockwise from twelve
// o'clock around the midpoint by the percentage of a full turn. Drawn as a
// fan of triangles (degenerate quads).
class RadialProgress : public SpriteProgress {
public:
    static RadialProgress* create(Sprite* sprite);

    // The outline of the shown part in node space: the centre, then the
    // boundary points in clockwise order. Empty at 0 %.
    std::vector<Vec2> outline() const;

    void draw(DrawList& list, const Affine& transform, uint8_t opacity) override;

protected:
    RadialProgress() = default;
};

}  // namespace engine
