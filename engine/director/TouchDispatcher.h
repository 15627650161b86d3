#pragma once

#include <cstdint>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/director/Touch.h"
#include "engine/director/TouchHandler.h"

namespace engine {

// Targeted dispatch of one touch at a time. On touch began the handlers are
// asked in priority order (lower number first, equal priority newest
// registration first, so the latest panel stacked over others wins); each one that returns true
// claims the touch, and a claimer registered as swallowing ends the search. Moved, ended and
// cancelled go to the claimers only, in the same order.
//
// Handlers removed during a dispatch are not called again, the one being
// called included; handlers added during a dispatch take part from the next
// touch. A touchBegan while a touch is active first cancels that touch.
// Touch events sent from inside a handler are ignored.
class TouchDispatcher {
public:
    TouchDispatcher() = default;
    TouchDispatcher(const TouchDispatcher&) = delete;
    TouchDispatcher& operator=(const TouchDispatcher&) = delete;
    ~TouchDispatcher();

    // Registering a handler that is already registered (here or with another
    // dispatcher) replaces its old registration.
    void addTargetedHandler(TouchHandler* handler, int priority, bool swallows);
    void removeHandler(TouchHandler* handler);
    void removeAllHandlers();
    bool hasHandler(const TouchHandler* handler) const;
    std::size_t handlerCount() const;

    void touchBegan(Vec2 designPoint);
    void touchMoved(Vec2 designPoint);
    void touchEnded(Vec2 designPoint);
    void touchCancelled(Vec2 designPoint);

    bool isTouchActive() const { return active_; }
    const Touch& currentTouch() const { return touch_; }

private:
    struct Registration {
        TouchHandler* handler;  // null once removed
        int priority;
        bool swallows;
        uint64_t order;
    };
    enum class Phase { MOVED, ENDED, CANCELLED };

    void insert(const Registration& reg);
    void sendToClaimers(Phase phase);
    void finishDispatch();
    void endTouch(Vec2 point, Phase phase);

    std::vector<Registration> handlers_;   // sorted by priority, then newest first
    std::vector<Registration> pending_;    // added during a dispatch
    std::vector<TouchHandler*> claimers_;  // null once removed
    Touch touch_;
    bool active_ = false;
    bool dispatching_ = false;
    uint64_t nextOrder_ = 0;
};

}  // namespace engine
