/*
 * Interpolates from the position read at start; the last update assigns the end position itself,
 * so float rounding cannot leave the node slightly off.
 */
#include "engine/actions/MoveTo.h"

#include "engine/scene/Node.h"

namespace engine {

MoveTo* MoveTo::create(float duration, Vec2 position) {
    auto* action = new MoveTo(duration, position);
    action->autorelease();
    return action;
}

void MoveTo::startWithTarget(Node* target) {
    TimedAction::startWithTarget(target);
    start_ = target->getPosition();
}

void MoveTo::update(float t) {
    getTarget()->setPosition(t >= 1.0f ? end_ : start_ + (end_ - start_) * t);
}

}  // namespace engine
