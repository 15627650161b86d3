#pragma once

#include "engine/actions/TimedAction.h"
#include "engine/base/Geometry.h"

namespace engine {

// Moves the target by delta, relative to where it stood when the action
// started. Moves made by others meanwhile (another MoveBy, setPosition) are
// kept: the path shifts by them. Left alone, the target ends exactly on
// start + delta.
class MoveBy : public TimedAction {
public:
    static MoveBy* create(float duration, Vec2 delta);
    void startWithTarget(Node* target) override;

protected:
    MoveBy(float duration, Vec2 delta) : TimedAction(duration), delta_(delta) {}
    void update(float t) override;

private:
    Vec2 delta_;
    Vec2 start_;
    Vec2 last_;  // what this action set last; a difference means someone else moved it
};

}  // namespace engine
