/*
 * Chains timed actions by passing each child's unused time to the next. Only the current child is
 * started; it is stopped before its successor starts, so the successor reads the node as the
 * previous child left it.
 */
#include "engine/actions/Sequence.h"

#include "engine/base/Log.h"

namespace engine {

Sequence* Sequence::create(const std::vector<TimedAction*>& actions) {
    std::vector<TimedAction*> children;
    float duration = 0;
    for (TimedAction* action : actions) {
        if (!action) {
            log("Sequence: null action skipped");
            continue;
        }
        // One retain per list entry matches the destructor's release per entry, even when an
        // action is listed twice.
        action->retain();
        children.push_back(action);
        duration += action->getDuration();
    }
    auto* sequence = new Sequence(std::move(children), duration);
    sequence->autorelease();
    return sequence;
}

Sequence::Sequence(std::vector<TimedAction*> children, float duration)
    : TimedAction(duration), children_(std::move(children)) {}

Sequence::~Sequence() {
    for (TimedAction* child : children_) child->release();
}

void Sequence::startWithTarget(Node* target) {
    TimedAction::startWithTarget(target);
    current_ = 0;
    if (!children_.empty()) children_[0]->startWithTarget(target);
}

void Sequence::stop() {
    // After the last child finishes, current_ equals the size, so there is no child left to stop.
    if (current_ < children_.size() && children_[current_]->getTarget())
        children_[current_]->stop();
    TimedAction::stop();
}

float Sequence::advance(float dt) {
    if (isDone()) return dt;
    Node* target = getTarget();
    while (current_ < children_.size()) {
        TimedAction* child = children_[current_];
        // With children of 0.2 s and 0.3 s, a 0.4 s step finishes the first and puts the second at
        // 0.2 s.
        dt = child->advance(dt);
        if (!getTarget()) return 0;  // stopped from inside the child's update
        if (!child->isDone()) return 0;
        child->stop();
        if (++current_ < children_.size()) children_[current_]->startWithTarget(target);
    }
    markDone();
    return dt;
}

}  // namespace engine
