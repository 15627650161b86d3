#pragma once

#include "engine/director/Touch.h"

namespace engine {

class TouchDispatcher;

// Receiver of the single touch. onTouchBegan() decides whether this handler
// claims the touch; only claimers get the moved, ended and cancelled events.
// A handler may remove itself, or other handlers, from any of these calls,
// and may be destroyed in them (e.g. a button that replaces the scene).
class TouchHandler {
public:
    TouchHandler() = default;
    TouchHandler(const TouchHandler&) = delete;
    TouchHandler& operator=(const TouchHandler&) = delete;
    // Unregisters from the dispatcher if still registered.
    virtual ~TouchHandler();

    virtual bool onTouchBegan(Touch* touch) = 0;  // true = claim this touch
    virtual void onTouchMoved(Touch*) {}
    virtual void onTouchEnded(Touch*) {}
    virtual void onTouchCancelled(Touch*) {}

private:
    friend class TouchDispatcher;
    TouchDispatcher* dispatcher_ = nullptr;  // set while registered
};

}  // namespace engine
