/*
 * Interpolates x and y scale separately from the factors read at start, so a node with unequal
 * factors keeps its own start on each axis.
 */
#include "engine/actions/ScaleTo.h"

#include "engine/scene/Node.h"

namespace engine {

ScaleTo* ScaleTo::create(float duration, float scale) {
    return create(duration, scale, scale);
}

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
    auto* action = new ScaleTo(duration, scaleX, scaleY);
    action->autorelease();
    return action;
}

void ScaleTo::startWithTarget(Node* target) {
    TimedAction::startWithTarget(target);
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
}

void ScaleTo::update(float t) {
    Node* target = getTarget();
    // Assigns the end factors directly, because start + (end - start) can differ from end in float
    // arithmetic.
    if (t >= 1.0f) {
        target->setScaleX(endX_);
        target->setScaleY(endY_);
        return;
    }
    target->setScaleX(startX_ + (endX_ - startX_) * t);
    target->setScaleY(startY_ + (endY_ - startY_) * t);
}

}  // namespace engine
