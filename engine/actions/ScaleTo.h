#pragma once

#include "engine/actions/TimedAction.h"

namespace engine {

// Scales the target to absolute x and y scale factors.
class ScaleTo : public TimedAction {
public:
    static ScaleTo* create(float duration, float scale);
    static ScaleTo* create(float duration, float scaleX, float scaleY);
    void startWithTarget(Node* target) override;

protected:
    ScaleTo(float duration, float scaleX, float scaleY)
        : TimedAction(duration), endX_(scaleX), endY_(scaleY) {}
    void update(float t) override;

private:
    float endX_, endY_;
    float startX_ = 1, startY_ = 1;
};

}  // namespace engine
