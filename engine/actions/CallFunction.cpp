/*
 * Wraps a stored function in a zero-duration action; an empty function is skipped, not called.
 */
#include "engine/actions/CallFunction.h"

namespace engine {

CallFunction* CallFunction::create(std::function<void()> fn) {
    auto* action = new CallFunction(std::move(fn));
    action->autorelease();
    return action;
}

void CallFunction::update(float t) {
    if (t >= 1.0f && fn_) fn_();
}

}  // namespace engine
