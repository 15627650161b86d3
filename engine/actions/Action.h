#pragma once

#include "engine/base/RefCounted.h"

namespace engine {

class Node;

// Something that changes a node over time. The ActionManager owns running
// actions: it calls startWithTarget() once, step() every frame until isDone(),
// then stop(). An action runs on one target at a time; a step may remove the
// action itself, other actions or the target (the manager keeps the action
// alive until its step returns), so a step must not touch the target again
// after a call that can remove it.
class Action : public RefCounted {
public:
    static constexpr int TAG_NONE = -1;

    // Remembers the target and reads whatever start values the action needs.
    virtual void startWithTarget(Node* target);
    // Ends the run; the target becomes null. Never changes the target.
    virtual void stop();
    // Advances by dt seconds.
    virtual void step(float dt) = 0;
    virtual bool isDone() const = 0;
    // True for an action that never ends by itself (a loop run for good).
    virtual bool isEndless() const { return false; }

    Node* getTarget() const { return target_; }
    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

protected:
    Action() = default;

private:
    Node* target_ = nullptr;
    int tag_ = TAG_NONE;
};

}  // namespace engine
