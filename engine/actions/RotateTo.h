#pragma once

#include "engine/actions/TimedAction.h"

namespace engine {

// Turns the target to an absolute angle in degrees, the short way round (at
// most 180 degrees); it ends on exactly the given angle.
class RotateTo : public TimedAction {
public:
    static RotateTo* create(float duration, float degrees);
    void startWithTarget(Node* target) override;

protected:
    RotateTo(float duration, float degrees) : TimedAction(duration), end_(degrees) {}
    void update(float t) override;

private:
    float end_;
    float start_ = 0;
    float delta_ = 0;
};

}  // namespace engine
