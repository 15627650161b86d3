#pragma once

#include "engine/base/Geometry.h"

namespace engine {

class Scene;

// Drives the Director without a window: fixed frames of FRAME_SECONDS and
// touches at design coordinates. Used by tests and the headless host.
class HeadlessDriver {
public:
    // Sets the animation interval to FRAME_SECONDS and starts the frame loop.
    HeadlessDriver();

    // With no running scene the scene enters at once; otherwise it replaces
    // the running one, which takes one frame.
    void runScene(Scene* scene);
    void advanceFrames(int frames);
    // As many whole frames as fit in `seconds` (rounded to the nearest frame).
    void advanceSeconds(double seconds);

    void touchBegan(Vec2 designPoint);
    void touchMoved(Vec2 designPoint);
    void touchEnded(Vec2 designPoint);
    void touchCancelled(Vec2 designPoint);
    // Began then ended at the same point, with no frame between.
    void tap(Vec2 designPoint);
};

}  // namespace engine
