#pragma once

#include "engine/actions/Action.h"

namespace engine {

// An action with a fixed duration. Progress t runs from 0 to 1; the step that
// reaches the duration calls update(1) exactly once, and update(1) must set the
// exact end value (never a sum of per-step increments), so every action lands
// on its target however the frames fell. A zero duration finishes in its first
// step; a step longer than the time left finishes the action and reports the
// rest through advance(), which is how Sequence and RepeatForever carry time
// across their children within one step.
class TimedAction : public Action {
public:
    float getDuration() const { return duration_; }
    float getElapsed() const { return static_cast<float>(elapsed_); }

    void startWithTarget(Node* target) override;
    void step(float dt) override { advance(dt); }
    bool isDone() const override { return done_; }

    // Advances by dt and returns the part of dt this action did not need
    // (0 while it is still running).
    virtual float advance(float dt);

protected:
    explicit TimedAction(float duration);
    // Applies progress t in [0, 1] to the target.
    virtual void update(float t) = 0;
    void markDone() { done_ = true; }

private:
    float duration_;
    double elapsed_ = 0;  // double: thousands of 1/30 s steps stay exact enough
    bool done_ = false;
};

}  // namespace engine
