#pragma once

#include <map>

#include "game/app/EventArgs.h"
#include "game/app/EventId.h"
#include "game/app/Listener.h"

// The process-wide event bus. Posting is synchronous: every listener of the id
// runs, in registration order, before DispatchEvent returns. Main thread only.
//
// Handlers may post (nested dispatch) and may add or remove listeners of other
// ids. Changes to the listeners of the id being dispatched take effect for the
// next post, except that a listener removed mid-dispatch is not called again.
class AppEvent {
public:
    static AppEvent* GetInstance();

    // Ignored for a null listener and when this very pointer is already registered under id.
    void AddEventListener(int id, Listener* listener);
    // Erases the first matching registration; never frees the listener.
    void RemoveEventListener(int id, Listener* listener);
    // payload may be null; it is only borrowed for the duration of the call.
    void DispatchEvent(int id, EventArgs* payload);

    std::size_t listenerCount(int id) const { return listeners_->count(id); }

private:
    AppEvent();
    ~AppEvent();
    AppEvent(const AppEvent&) = delete;
    AppEvent& operator=(const AppEvent&) = delete;

    bool isRegistered(int id, const Listener* listener) const;

    std::multimap<int, Listener*>* listeners_;
};
