#include "engine/director/TouchDispatcher.h"

#include <algorithm>

#include "engine/base/Log.h"

namespace engine {

// Handlers may outlive the dispatcher; clearing their back pointers keeps their destructors from
// calling into it.
TouchDispatcher::~TouchDispatcher() {
    for (auto& reg : handlers_)
        if (reg.handler) reg.handler->dispatcher_ = nullptr;
    for (auto& reg : pending_)
        if (reg.handler) reg.handler->dispatcher_ = nullptr;
}

void TouchDispatcher::addTargetedHandler(TouchHandler* handler, int priority, bool swallows) {
    if (!handler) return;
    // Leaving the old dispatcher first keeps a handler to one live registration. During a dispatch
    // here the old slot is nulled and the new entry waits, so any claim on the current touch is
    // lost.
    if (handler->dispatcher_) handler->dispatcher_->removeHandler(handler);
    handler->dispatcher_ = this;
    Registration reg{handler, priority, swallows, nextOrder_++};
    if (dispatching_) {
        pending_.push_back(reg);
    } else {
        insert(reg);
    }
}

void TouchDispatcher::insert(const Registration& reg) {
    // Orders only grow, so before every equal priority means before every earlier registration:
    // the newest of a priority is asked first, as the panel on top of a stack must be.
    auto at = std::lower_bound(
        handlers_.begin(), handlers_.end(), reg.priority,
        [](const Registration& other, int priority) { return other.priority < priority; });
    handlers_.insert(at, reg);
}

void TouchDispatcher::removeHandler(TouchHandler* handler) {
    if (!handler || handler->dispatcher_ != this) return;
    handler->dispatcher_ = nullptr;
    auto matches = [handler](const Registration& r) { return r.handler == handler; };
    std::erase_if(pending_, matches);
    // Nulling instead of erasing keeps the index in sendToClaimers() on the right claimer.
    std::replace(claimers_.begin(), claimers_.end(), handler, static_cast<TouchHandler*>(nullptr));
    if (dispatching_) {
        for (auto& reg : handlers_)
            if (reg.handler == handler) reg.handler = nullptr;
    } else {
        std::erase_if(handlers_, matches);
        std::erase(claimers_, nullptr);
    }
}

void TouchDispatcher::removeAllHandlers() {
    // Collected first because removeHandler() may erase from the vectors being walked.
    std::vector<TouchHandler*> all;
    for (auto& reg : handlers_)
        if (reg.handler) all.push_back(reg.handler);
    for (auto& reg : pending_) all.push_back(reg.handler);
    for (TouchHandler* handler : all) removeHandler(handler);
}

bool TouchDispatcher::hasHandler(const TouchHandler* handler) const {
    return handler && handler->dispatcher_ == this;
}

std::size_t TouchDispatcher::handlerCount() const {
    auto live = std::count_if(handlers_.begin(), handlers_.end(),
                              [](const Registration& r) { return r.handler; });
    return static_cast<std::size_t>(live) + pending_.size();
}

void TouchDispatcher::finishDispatch() {
    dispatching_ = false;
    std::erase_if(handlers_, [](const Registration& r) { return !r.handler; });
    std::erase(claimers_, nullptr);
    std::vector<Registration> added;
    added.swap(pending_);
    for (const auto& reg : added) insert(reg);
}

void TouchDispatcher::touchBegan(Vec2 designPoint) {
    if (dispatching_) {
        log("TouchDispatcher: touch began from inside a handler ignored");
        return;
    }
    if (active_) touchCancelled(touch_.location);
    touch_ = Touch{designPoint, designPoint, designPoint};
    active_ = true;
    claimers_.clear();
    dispatching_ = true;
    // handlers_ keeps its size and order during dispatch: removals only null a slot.
    for (std::size_t i = 0; i < handlers_.size(); ++i) {
        TouchHandler* handler = handlers_[i].handler;
        if (!handler) continue;
        bool swallows = handlers_[i].swallows;
        if (!handler->onTouchBegan(&touch_)) continue;
        // The handler may have removed or destroyed itself in the call, so its pointer is only
        // compared, not followed. A nulled slot means no claim, yet a swallowing handler that
        // returned true still ends the search.
        if (handlers_[i].handler == handler) claimers_.push_back(handler);
        if (swallows) break;
    }
    finishDispatch();
    // Tested after finishDispatch() has dropped claimers removed during the walk; with none left,
    // later events of this touch are ignored.
    if (claimers_.empty()) active_ = false;
}

void TouchDispatcher::sendToClaimers(Phase phase) {
    dispatching_ = true;
    for (std::size_t i = 0; i < claimers_.size(); ++i) {
        TouchHandler* handler = claimers_[i];
        if (!handler) continue;
        switch (phase) {
            case Phase::MOVED:
                handler->onTouchMoved(&touch_);
                break;
            case Phase::ENDED:
                handler->onTouchEnded(&touch_);
                break;
            case Phase::CANCELLED:
                handler->onTouchCancelled(&touch_);
                break;
        }
    }
    finishDispatch();
}

void TouchDispatcher::touchMoved(Vec2 designPoint) {
    if (!active_ || dispatching_) return;
    touch_.previousLocation = touch_.location;
    touch_.location = designPoint;
    sendToClaimers(Phase::MOVED);
}

void TouchDispatcher::endTouch(Vec2 point, Phase phase) {
    if (!active_ || dispatching_) return;
    touch_.previousLocation = touch_.location;
    touch_.location = point;
    sendToClaimers(phase);
    // Cleared only after the calls, so isTouchActive() is still true inside the ended and
    // cancelled handlers.
    active_ = false;
    claimers_.clear();
}

void TouchDispatcher::touchEnded(Vec2 designPoint) {
    endTouch(designPoint, Phase::ENDED);
}

void TouchDispatcher::touchCancelled(Vec2 designPoint) {
    endTouch(designPoint, Phase::CANCELLED);
}

}  // namespace engine
