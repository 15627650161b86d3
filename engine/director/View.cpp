/*
 * Converts points between frame and design space, with scales worked out from the current sizes on
 * each call.
 */
#include "engine/director/View.h"

namespace engine {

void View::setFrameSize(Size pixels) {
    // Rejecting sizes that are not positive keeps the scales non-zero for frameToDesign().
    if (pixels.width > 0 && pixels.height > 0) frame_ = pixels;
}

void View::setDesignResolution(Size design, FitPolicy policy) {
    if (design.width > 0 && design.height > 0) design_ = design;
    policy_ = policy;
}

float View::getScaleX() const {
    return frame_.width / design_.width;
}
float View::getScaleY() const {
    return frame_.height / design_.height;
}

// Frame 960x540 over design 480x270 scales by 2, so pixel (960, 0) becomes (480, 270).
Vec2 View::frameToDesign(Vec2 framePixel) const {
    return Vec2(framePixel.x / getScaleX(), (frame_.height - framePixel.y) / getScaleY());
}

Vec2 View::designToFrame(Vec2 designPoint) const {
    return Vec2(designPoint.x * getScaleX(), frame_.height - designPoint.y * getScaleY());
}

}  // namespace engine
