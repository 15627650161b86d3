#pragma once

#include "engine/actions/TimedAction.h"

namespace engine {

// Turns the target by a number of degrees (positive = clockwise on screen).
class RotateBy : public TimedAction {
public:
    static RotateBy* create(float duration, float deltaDegrees);
    void startWithTarget(Node* target) override;

protected:
    RotateBy(float duration, float deltaDegrees) : TimedAction(duration), delta_(deltaDegrees) {}
    void update(float t) override;

private:
    float delta_;
    float start_ = 0;
};

}  // namespace engine
