/*
 * Drives one retained inner action, restarting it on the same target whenever it reports done and
 * feeding it the unused time. A null inner action makes every step a no-op.
 */
#include "engine/actions/RepeatForever.h"

#include "engine/actions/TimedAction.h"

namespace engine {

RepeatForever* RepeatForever::create(TimedAction* action) {
    auto* repeat = new RepeatForever(action);
    repeat->autorelease();
    return repeat;
}

RepeatForever::RepeatForever(TimedAction* action) : inner_(action) {
    if (inner_) inner_->retain();
}

RepeatForever::~RepeatForever() {
    if (inner_) inner_->release();
}

void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    if (inner_) inner_->startWithTarget(target);
}

void RepeatForever::stop() {
    if (inner_ && inner_->getTarget()) inner_->stop();
    Action::stop();
}

void RepeatForever::step(float dt) {
    if (!inner_) return;
    Node* target = getTarget();
    float rest = inner_->advance(dt);
    // With a 0.5 s inner action, a 1.2 s step finishes two runs and leaves the third at 0.2 s. The
    // target is null once the inner update has stopped this action.
    while (getTarget() && inner_->isDone()) {
        inner_->stop();
        inner_->startWithTarget(target);
        // A run that takes no time would loop for ever on its own rest.
        if (inner_->getDuration() <= 0 || rest <= 0) break;
        rest = inner_->advance(rest);
    }
}

}  // namespace engine
