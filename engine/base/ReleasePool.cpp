/*
 * Releases queued objects in batches, swapping the queue out first because destructors may append
 * to it meanwhile.
 */
#include "engine/base/ReleasePool.h"

#include "engine/base/RefCounted.h"

namespace engine {

ReleasePool& ReleasePool::current() {
    static ReleasePool pool;
    return pool;
}

void ReleasePool::drain() {
    while (!pending_.empty()) {
        std::vector<RefCounted*> batch;
        batch.swap(pending_);
        for (RefCounted* object : batch) object->release();
    }
}

}  // namespace engine
