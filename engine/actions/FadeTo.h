#pragma once

#include <cstdint>

#include "engine/actions/TimedAction.h"

namespace engine {

// Changes the target's opacity (0-255) to an absolute value.
class FadeTo : public TimedAction {
public:
    static FadeTo* create(float duration, uint8_t opacity);
    void startWithTarget(Node* target) override;

protected:
    FadeTo(float duration, uint8_t opacity) : TimedAction(duration), end_(opacity) {}
    void update(float t) override;

private:
    uint8_t end_;
    uint8_t start_ = 255;
};

}  // namespace engine
