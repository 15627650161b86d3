#include "engine/actions/TimedAction.h"

#include <algorithm>

namespace engine {

namespace {
// Frame times are floats: n steps of 1/30 s sum to a hair under or over n/30.
// Within this margin the action ends and no time is carried on, so a 1 s
// action takes 30 frames, not 31, and a repeated sequence does not creep off
// the frame grid. Real leftovers (a long step) are far larger.
constexpr double END_TOLERANCE = 1e-5;
}  // namespace

TimedAction::TimedAction(float duration) : duration_(std::max(0.0f, duration)) {}

void TimedAction::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    elapsed_ = 0;
    done_ = false;
}

float TimedAction::advance(float dt) {
    if (done_) return std::max(0.0f, dt);
    elapsed_ += std::max(0.0f, dt);
    if (elapsed_ + END_TOLERANCE < duration_) {
        update(static_cast<float>(elapsed_ / duration_));
        return 0;
    }
    double rest = elapsed_ - duration_;
    elapsed_ = duration_;
    done_ = true;
    update(1.0f);
    return rest < END_TOLERANCE ? 0.0f : static_cast<float>(rest);
}

}  // namespace engine
