#pragma once

#include <cstdint>

namespace engine {

// Intrusive reference count. Objects start with one reference owned by the
// creator; create() helpers hand that reference to the release pool with
// autorelease(), so an object nobody retains dies when the pool drains at the
// end of the frame.
class RefCounted {
public:
    RefCounted() = default;
    RefCounted(const RefCounted&) = delete;
    RefCounted& operator=(const RefCounted&) = delete;
    virtual ~RefCounted() = default;

    void retain() { ++refs_; }
    // Drops one reference; deletes the object when none is left.
    void release();
    // Queues one release for the next drain of the current release pool.
    RefCounted* autorelease();

    uint32_t referenceCount() const { return refs_; }

private:
    uint32_t refs_ = 1;
};

// Retains a new value, releases the old one; safe for self-assignment.
template <class T>
void assignRetained(T*& slot, T* value) {
    if (value) value->retain();
    if (slot) slot->release();
    slot = value;
}

}  // namespace engine
