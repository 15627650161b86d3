#pragma once

#include "engine/actions/TimedAction.h"

namespace engine {

// Removes its target from the parent with clean-up, in its first step (zero
// duration). The clean-up stops every action of the target, this one included.
class RemoveSelf : public TimedAction {
public:
    static RemoveSelf* create();

protected:
    RemoveSelf() : TimedAction(0) {}
    void update(float t) override;
};

}  // namespace engine
