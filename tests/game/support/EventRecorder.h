#pragma once

#include <initializer_list>
#include <memory>
#include <vector>

#include "engine/base/RefCounted.h"
#include "game/app/AppEvent.h"

// Listens on the bus for the given ids while alive and keeps every post, with
// a copy of its payload, in arrival order. Lets a test read what was posted.
class EventRecorder {
public:
    struct Post {
        int id;
        bool hadPayload;  // false for a null payload
        EventArgs args;   // copy taken during the post
    };

    explicit EventRecorder(std::initializer_list<int> ids) {
        for (int id : ids) {
            sinks_.push_back(std::make_unique<Sink>(this, id));
            AppEvent::GetInstance()->AddEventListener(id, &sinks_.back()->listener);
        }
    }
    ~EventRecorder() {
        for (auto& sink : sinks_)
            AppEvent::GetInstance()->RemoveEventListener(sink->id, &sink->listener);
    }
    EventRecorder(const EventRecorder&) = delete;
    EventRecorder& operator=(const EventRecorder&) = delete;

    const std::vector<Post>& posts() const { return posts_; }
    std::size_t count(int id) const {
        std::size_t n = 0;
        for (const Post& p : posts_) n += p.id == id;
        return n;
    }
    // The newest post of id, or null.
    const Post* last(int id) const {
        for (auto it = posts_.rbegin(); it != posts_.rend(); ++it)
            if (it->id == id) return &*it;
        return nullptr;
    }
    std::vector<int> ids() const {
        std::vector<int> out;
        for (const Post& p : posts_) out.push_back(p.id);
        return out;
    }
    void clear() { posts_.clear(); }

private:
    // The handler is not told which id it serves, so there is one target per id.
    struct Sink : engine::RefCounted {
        Sink(EventRecorder* o, int i) : owner(o), id(i), listener(this, &Sink::recordEvt) {}
        void recordEvt(EventArgs* args) {
            owner->posts_.push_back({id, args != nullptr, args ? *args : EventArgs()});
        }
        EventRecorder* owner;
        int id;
        Listener listener;
    };

    std::vector<std::unique_ptr<Sink>> sinks_;
    std::vector<Post> posts_;
};
