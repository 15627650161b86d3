#pragma once

#include <type_traits>

#include "engine/base/RefCounted.h"

class EventArgs;

// A method of the listening object taking the payload (null for payload-less
// posts). Member pointers keep virtual handlers virtual.
using EventHandler = void (engine::RefCounted::*)(EventArgs*);

// Turns `&GameLayer::moveDirEvt` into an EventHandler.
template <class T>
EventHandler eventHandler(void (T::*handler)(EventArgs*)) {
    static_assert(std::is_base_of_v<engine::RefCounted, T>, "listeners are engine objects");
    return static_cast<EventHandler>(handler);
}

// One registration on the bus: which object to call and which method. The
// listening object allocates and frees it; the bus only keeps the pointer.
class Listener {
public:
    Listener(engine::RefCounted* target, EventHandler handler) : target_(target), func_(handler) {}
    template <class T>
    Listener(T* target, void (T::*handler)(EventArgs*))
        : target_(target), func_(eventHandler(handler)) {}

    engine::RefCounted* GetTarget() const { return target_; }
    EventHandler GetFunc() const { return func_; }

private:
    engine::RefCounted* target_;
    EventHandler func_;
};
