/*
 * Deletes an object once its last reference goes, or postpones one release through the pool.
 */
#include "engine/base/RefCounted.h"

#include <cassert>

#include "engine/base/ReleasePool.h"

namespace engine {

void RefCounted::release() {
    assert(refs_ > 0);
    if (--refs_ == 0) delete this;
}

RefCounted* RefCounted::autorelease() {
    ReleasePool::current().add(this);
    return this;
}

}  // namespace engine
