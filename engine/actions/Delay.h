#pragma once

#include "engine/actions/TimedAction.h"

namespace engine {

// Does nothing for a while; used inside sequences.
class Delay : public TimedAction {
public:
    static Delay* create(float duration);

protected:
    explicit Delay(float duration) : TimedAction(duration) {}
    void update(float) override {}
};

}  // namespace engine
