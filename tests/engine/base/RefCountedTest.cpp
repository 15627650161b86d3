/*
 * Checks when reference-counted objects die: at their last release, at a drain of the current
 * release pool, or through `assignRetained`. `Probe` counts deaths through a pointer to a local of
 * the test, so each probe must die before that local does.
 */
#include "engine/base/RefCounted.h"

#include <gtest/gtest.h>

#include "engine/base/ReleasePool.h"

namespace {

struct Probe : engine::RefCounted {
    explicit Probe(int* deaths) : deaths_(deaths) {}
    ~Probe() override { ++*deaths_; }
    int* deaths_;
};

TEST(RefCounted, AutoreleasedObjectDiesAtDrainUnlessRetained) {
    int deaths = 0;
    auto* kept = new Probe(&deaths);
    kept->autorelease();
    // The count is now 2. The drain takes back the one given to the pool, which leaves 1 for the
    // `release` below.
    kept->retain();
    auto* dropped = new Probe(&deaths);
    dropped->autorelease();
    engine::ReleasePool::current().drain();
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(kept->referenceCount(), 1u);
    kept->release();
    EXPECT_EQ(deaths, 2);
}

TEST(RefCounted, DrainReleasesObjectsQueuedByDestructors) {
    int deaths = 0;
    struct Chain : engine::RefCounted {
        Chain(Probe* child) : child_(child) {}
        // Queues the child while the pool is already draining, so one drain must go on until
        // nothing is left, not just through the entries it started with.
        ~Chain() override { child_->autorelease(); }
        Probe* child_;
    };
    auto* child = new Probe(&deaths);
    (new Chain(child))->autorelease();
    engine::ReleasePool::current().drain();
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(engine::ReleasePool::current().size(), 0u);
}

TEST(RefCounted, AssignRetainedHandlesSelfAssignment) {
    int deaths = 0;
    auto* p = new Probe(&deaths);
    engine::RefCounted* slot = nullptr;
    engine::assignRetained(slot, static_cast<engine::RefCounted*>(p));
    // Old and new value are the same object here, and the count must stay at 2: one from creation,
    // one from the slot.
    engine::assignRetained(slot, slot);
    EXPECT_EQ(p->referenceCount(), 2u);
    // Assigning null gives up the slot's reference, so the release that follows is the last.
    engine::assignRetained(slot, static_cast<engine::RefCounted*>(nullptr));
    p->release();
    EXPECT_EQ(deaths, 1);
}

}  // namespace
