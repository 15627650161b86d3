/*
 * Computes each position from a stored start, shifted by whatever others moved the node since the
 * last update.
 */
#include "engine/actions/MoveBy.h"

#include "engine/scene/Node.h"

namespace engine {

MoveBy* MoveBy::create(float duration, Vec2 delta) {
    auto* action = new MoveBy(duration, delta);
    action->autorelease();
    return action;
}

void MoveBy::startWithTarget(Node* target) {
    TimedAction::startWithTarget(target);
    start_ = target->getPosition();
    last_ = start_;
}

void MoveBy::update(float t) {
    Node* target = getTarget();
    Vec2 now = target->getPosition();
    // With start 0 and delta 10, a node pushed from 5 to 8 ends at 13.
    if (now != last_) start_ += now - last_;
    last_ = t >= 1.0f ? start_ + delta_ : start_ + delta_ * t;
    target->setPosition(last_);
}

}  // namespace engine
