#pragma once

#include <cstddef>
#include <vector>

namespace engine {

class RefCounted;

// Holds pending releases; the director drains it after every frame. Tests
// that run no frames drain it themselves.
class ReleasePool {
public:
    static ReleasePool& current();

    void add(RefCounted* object) { pending_.push_back(object); }
    // Releases everything queued so far, including objects queued while
    // draining (a destructor may autorelease).
    void drain();
    std::size_t size() const { return pending_.size(); }

private:
    std::vector<RefCounted*> pending_;
};

}  // namespace engine
