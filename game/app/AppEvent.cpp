#include "game/app/AppEvent.h"

#include <vector>

AppEvent* AppEvent::GetInstance() {
    // Never destroyed: nodes still in the scene tree when the process exits
    // (the Director is a static too, made in any order) remove their listeners
    // during static destruction, and must find the bus alive then.
    static AppEvent* const instance = new AppEvent();
    return instance;
}

AppEvent::AppEvent() : listeners_(new std::multimap<int, Listener*>) {}

AppEvent::~AppEvent() {
    delete listeners_;
}

bool AppEvent::isRegistered(int id, const Listener* listener) const {
    auto range = listeners_->equal_range(id);
    for (auto it = range.first; it != range.second; ++it) {
        if (it->second == listener) return true;
    }
    return false;
}

void AppEvent::AddEventListener(int id, Listener* listener) {
    if (!listener || isRegistered(id, listener)) return;
    // multimap places a new key after the existing entries of equal key.
    listeners_->insert({id, listener});
}

void AppEvent::RemoveEventListener(int id, Listener* listener) {
    auto range = listeners_->equal_range(id);
    for (auto it = range.first; it != range.second; ++it) {
        if (it->second == listener) {
            listeners_->erase(it);
            return;
        }
    }
}

void AppEvent::DispatchEvent(int id, EventArgs* payload) {
    auto it = listeners_->lower_bound(id);
    if (it == listeners_->end() || it->first != id) return;

    // The set of listeners is fixed when the post starts. Walking a copy keeps
    // the walk valid whatever handlers do to the map meanwhile.
    std::size_t count = listeners_->count(id);
    std::vector<Listener*> snapshot;
    snapshot.reserve(count);
    for (std::size_t i = 0; i < count; ++i, ++it) snapshot.push_back(it->second);

    for (std::size_t i = 0; i < snapshot.size(); ++i) {
        Listener* listener = snapshot[i];
        // Skip one removed by an earlier handler of this post: its owner may
        // already have deleted it.
        if (i > 0 && !isRegistered(id, listener)) continue;
        engine::RefCounted* target = listener->GetTarget();
        if (target) (target->*(listener->GetFunc()))(payload);
    }
}
