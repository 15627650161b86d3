#pragma once

#include <functional>

#include "engine/actions/TimedAction.h"

namespace engine {

// Calls a function once, in its first step (zero duration).
class CallFunction : public TimedAction {
public:
    static CallFunction* create(std::function<void()> fn);

protected:
    explicit CallFunction(std::function<void()> fn) : TimedAction(0), fn_(std::move(fn)) {}
    void update(float t) override;

private:
    std::function<void()> fn_;
};

}  // namespace engine
