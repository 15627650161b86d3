/*
 * Turns the node from the rotation read at start. The delta is not folded, so 720 gives two full
 * turns and a negative value turns the other way.
 */
#include "engine/actions/RotateBy.h"

#include "engine/scene/Node.h"

namespace engine {

RotateBy* RotateBy::create(float duration, float deltaDegrees) {
    auto* action = new RotateBy(duration, deltaDegrees);
    action->autorelease();
    return action;
}

void RotateBy::startWithTarget(Node* target) {
    TimedAction::startWithTarget(target);
    start_ = target->getRotation();
}

void RotateBy::update(float t) {
    getTarget()->setRotation(t >= 1.0f ? start_ + delta_ : start_ + delta_ * t);
}

}  // namespace engine
