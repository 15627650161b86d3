/*
 * Fades opacity linearly from the value read at start to a fixed end value, which the last update
 * sets directly.
 */
#include "engine/actions/FadeTo.h"

#include <cmath>

#include "engine/scene/Node.h"

namespace engine {

FadeTo* FadeTo::create(float duration, uint8_t opacity) {
    auto* action = new FadeTo(duration, opacity);
    action->autorelease();
    return action;
}

void FadeTo::startWithTarget(Node* target) {
    TimedAction::startWithTarget(target);
    start_ = target->getOpacity();
}

void FadeTo::update(float t) {
    if (t >= 1.0f) {
        getTarget()->setOpacity(end_);
        return;
    }
    float value = static_cast<float>(start_) + (static_cast<float>(end_) - start_) * t;
    // Rounds instead of truncating: from 255 to 0 at t = 0.5, 127.5 becomes 128.
    getTarget()->setOpacity(static_cast<uint8_t>(std::lround(value)));
}

}  // namespace engine
