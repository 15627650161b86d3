#pragma once

#include "engine/base/Geometry.h"

namespace engine {

enum class FitPolicy { ExactFit };

// Maps the output frame (pixels, y down) to the design area (y up). Under
// exact fit each axis is scaled on its own, so the whole design area is
// visible and the visible size equals the design size.
class View {
public:
    static constexpr Size DEFAULT_SIZE{960, 540};

    void setFrameSize(Size pixels);
    Size getFrameSize() const { return frame_; }
    void setDesignResolution(Size design, FitPolicy policy);
    Size getDesignSize() const { return design_; }
    FitPolicy getPolicy() const { return policy_; }
    Size getVisibleSize() const { return design_; }
    Vec2 getVisibleOrigin() const { return Vec2(0, 0); }
    float getScaleX() const;
    float getScaleY() const;

    Vec2 frameToDesign(Vec2 framePixel) const;
    Vec2 designToFrame(Vec2 designPoint) const;

private:
    Size frame_ = DEFAULT_SIZE;
    Size design_ = DEFAULT_SIZE;
    FitPolicy policy_ = FitPolicy::ExactFit;
};

}  // namespace engine
