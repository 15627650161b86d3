#pragma once

#include "engine/actions/Action.h"

namespace engine {

class TimedAction;

// Restarts a timed action every time it finishes; never done. Time left over
// at the end of a run goes into the next run. An inner action of zero duration
// runs once per step rather than looping without end.
class RepeatForever : public Action {
public:
    static RepeatForever* create(TimedAction* action);

    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    bool isDone() const override { return false; }
    bool isEndless() const override { return true; }

    TimedAction* getInner() const { return inner_; }

protected:
    explicit RepeatForever(TimedAction* action);
    ~RepeatForever() override;

private:
    TimedAction* inner_;  // retained
};

}  // namespace engine
