/*
 * Fixes the signed turn once at start, then interpolates along it.
 */
#include "engine/actions/RotateTo.h"

#include <cmath>

#include "engine/scene/Node.h"

namespace engine {

RotateTo* RotateTo::create(float duration, float degrees) {
    auto* action = new RotateTo(duration, degrees);
    action->autorelease();
    return action;
}

void RotateTo::startWithTarget(Node* target) {
    TimedAction::startWithTarget(target);
    start_ = target->getRotation();
    // Shortest way: the turn is folded into [-180, 180).
    float diff = std::fmod(end_ - start_, 360.0f);
    // fmod leaves a value between -360 and 360, so one correction is enough: from 350 to 10 gives
    // -340, which becomes 20.
    if (diff >= 180.0f) diff -= 360.0f;
    if (diff < -180.0f) diff += 360.0f;
    delta_ = diff;
}

void RotateTo::update(float t) {
    getTarget()->setRotation(t >= 1.0f ? end_ : start_ + delta_ * t);
}

}  // namespace engine
