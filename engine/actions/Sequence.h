#pragma once

#include <vector>

#include "engine/actions/TimedAction.h"

namespace engine {

// Runs timed actions one after another. Time left over when a child finishes
// goes to the next child within the same step, so a long step may finish
// several children, each in order. The sequence stops at once if a child's
// update stops it (e.g. a CallFunction that stops all actions of the node).
class Sequence : public TimedAction {
public:
    static Sequence* create(const std::vector<TimedAction*>& actions);
    template <class... Actions>
    static Sequence* create(TimedAction* first, Actions*... rest) {
        return create(std::vector<TimedAction*>{first, rest...});
    }

    void startWithTarget(Node* target) override;
    void stop() override;
    float advance(float dt) override;

    std::size_t size() const { return children_.size(); }

protected:
    Sequence(std::vector<TimedAction*> children, float duration);
    ~Sequence() override;
    void update(float) override {}

private:
    std::vector<TimedAction*> children_;  // retained
    std::size_t current_ = 0;
};

}  // namespace engine
