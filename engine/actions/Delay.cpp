/*
 * Builds an autoreleased action that only lets its duration pass.
 */
#include "engine/actions/Delay.h"

namespace engine {

Delay* Delay::create(float duration) {
    auto* action = new Delay(duration);
    action->autorelease();
    return action;
}

}  // namespace engine
