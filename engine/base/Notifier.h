#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {

class RefCounted;

// Process-wide notification centre: named notifications with an optional
// object, delivered synchronously to observers in order of registration.
// An observer may add or remove observers (itself included) while being
// notified; removed ones are not called again, added ones first hear the next
// post. The object is kept alive for the duration of a post.
class Notifier {
public:
    using Callback = std::function<void(RefCounted* object)>;

    static Notifier& instance();

    Notifier() = default;
    Notifier(const Notifier&) = delete;
    Notifier& operator=(const Notifier&) = delete;

    // One registration per (owner, name): a second one is ignored and returns false.
    bool addObserver(void* owner, const std::string& name, Callback callback);
    void removeObserver(void* owner, const std::string& name);
    void removeAllObservers(void* owner);
    void post(const std::string& name, RefCounted* object = nullptr);

    std::size_t observerCount(const std::string& name) const;

private:
    struct Observer {
        void* owner;  // null once removed
        std::string name;
        Callback callback;
    };

    void compact();

    std::vector<Observer> observers_;
    int posting_ = 0;  // nesting depth of post()
};

}  // namespace engine
