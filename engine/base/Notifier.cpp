#include "engine/base/Notifier.h"

#include <algorithm>

#include "engine/base/RefCounted.h"

namespace engine {

Notifier& Notifier::instance() {
    static Notifier notifier;
    return notifier;
}

bool Notifier::addObserver(void* owner, const std::string& name, Callback callback) {
    if (!owner || !callback) return false;
    for (const auto& o : observers_)
        if (o.owner == owner && o.name == name) return false;
    observers_.push_back(Observer{owner, name, std::move(callback)});
    return true;
}

void Notifier::removeObserver(void* owner, const std::string& name) {
    for (auto& o : observers_)
        if (o.owner == owner && o.name == name) o.owner = nullptr;
    compact();
}

void Notifier::removeAllObservers(void* owner) {
    if (!owner) return;
    for (auto& o : observers_)
        if (o.owner == owner) o.owner = nullptr;
    compact();
}

// Removed observers stay as null slots while a post walks the list.
void Notifier::compact() {
    if (posting_ == 0) std::erase_if(observers_, [](const Observer& o) { return !o.owner; });
}

void Notifier::post(const std::string& name, RefCounted* object) {
    if (object) object->retain();
    ++posting_;
    // Observers added by a callback land past `count` and first hear the next post.
    std::size_t count = observers_.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (!observers_[i].owner || observers_[i].name != name) continue;
        // A copy: the callback may remove its own registration (and so its closure).
        Callback callback = observers_[i].callback;
        callback(object);
    }
    --posting_;
    compact();
    if (object) object->release();
}

std::size_t Notifier::observerCount(const std::string& name) const {
    return static_cast<std::size_t>(
        std::count_if(observers_.begin(), observers_.end(),
                      [&name](const Observer& o) { return o.owner && o.name == name; }));
}

}  // namespace engine
