#pragma once

#include "engine/actions/TimedAction.h"
#include "engine/base/Geometry.h"

namespace engine {

// Moves the target in a straight line to an absolute position.
class MoveTo : public TimedAction {
public:
    static MoveTo* create(float duration, Vec2 position);
    void startWithTarget(Node* target) override;

protected:
    MoveTo(float duration, Vec2 position) : TimedAction(duration), end_(position) {}
    void update(float t) override;

private:
    Vec2 end_;
    Vec2 start_;
};

}  // namespace engine
