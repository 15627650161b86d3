/*
 * Checks whom a posted event reaches, in which order, and what happens when observers change the
 * registrations or drop the posted object while a post is running. Callbacks append short entries
 * to `log`, and each test compares the whole log, so a missing, extra or misplaced call shows up.
 * An observer is identified by an owner address together with an event name.
 */
#include "engine/base/Notifier.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/RefCounted.h"

namespace {

using engine::Notifier;
using engine::RefCounted;
using Log = std::vector<std::string>;

struct Payload : RefCounted {};

class NotifierTest : public ::testing::Test {
protected:
    Notifier notifier;
    Log log;
    // Used for their addresses alone; the values play no part.
    int ownerA = 0, ownerB = 0, ownerC = 0;

    // The entry tells whether an object came with the post: "b:obj" or "b:null". The callback
    // captures the fixture, so it must not be called after the fixture is gone.
    Notifier::Callback recorder(const std::string& who) {
        return
            [this, who](RefCounted* object) { log.push_back(who + (object ? ":obj" : ":null")); };
    }
};

TEST_F(NotifierTest, PostReachesObserversOfThatNameInRegistrationOrder) {
    // "b" goes first so that registration order differs from the order of both names and owner
    // addresses.
    notifier.addObserver(&ownerB, "ev", recorder("b"));
    notifier.addObserver(&ownerA, "ev", recorder("a"));
    notifier.addObserver(&ownerC, "other", recorder("c"));
    auto* payload = new Payload;
    notifier.post("ev", payload);
    notifier.post("ev");
    payload->release();
    EXPECT_EQ(log, (Log{"b:obj", "a:obj", "b:null", "a:null"}));
}

TEST_F(NotifierTest, DuplicateRegistrationIsIgnored) {
    EXPECT_TRUE(notifier.addObserver(&ownerA, "ev", recorder("a1")));
    // Owner and name make the duplicate, not the callback: "a2" is refused and "a1" stays in
    // place.
    EXPECT_FALSE(notifier.addObserver(&ownerA, "ev", recorder("a2")));
    notifier.post("ev");
    EXPECT_EQ(log, (Log{"a1:null"}));
}

TEST_F(NotifierTest, RemoveObserverAndRemoveAllObservers) {
    notifier.addObserver(&ownerA, "x", recorder("ax"));
    notifier.addObserver(&ownerA, "y", recorder("ay"));
    notifier.addObserver(&ownerB, "x", recorder("bx"));
    notifier.removeObserver(&ownerB, "x");
    notifier.post("x");
    notifier.removeAllObservers(&ownerA);
    notifier.post("x");
    notifier.post("y");
    EXPECT_EQ(log, (Log{"ax:null"}));
    EXPECT_EQ(notifier.observerCount("x") + notifier.observerCount("y"), 0u);
}

TEST_F(NotifierTest, ObserverRemovingItselfOrOthersDuringPost) {
    notifier.addObserver(&ownerA, "ev", [&](RefCounted*) {
        log.push_back("a");
        notifier.removeObserver(&ownerA, "ev");  // destroys this very closure's registration
        // "b" is dropped before its turn in the running post and must not be called, while "c"
        // behind it still must be.
        notifier.removeAllObservers(&ownerB);
    });
    notifier.addObserver(&ownerB, "ev", recorder("b"));
    notifier.addObserver(&ownerC, "ev", recorder("c"));
    notifier.post("ev");
    notifier.post("ev");
    EXPECT_EQ(log, (Log{"a", "c:null", "c:null"}));
}

TEST_F(NotifierTest, ObserverAddedDuringPostHearsTheNextOne) {
    notifier.addObserver(&ownerA, "ev", [&](RefCounted*) {
        log.push_back("a");
        // The second post runs this again, but the registration then exists and is refused, so "b"
        // is heard once.
        notifier.addObserver(&ownerB, "ev", recorder("b"));
    });
    notifier.post("ev");
    notifier.post("ev");
    EXPECT_EQ(log, (Log{"a", "a", "b:null"}));
}

TEST_F(NotifierTest, ObjectStaysAliveWhileObserversDropIt) {
    auto* payload = new Payload;  // only reference: the first observer drops it
    notifier.addObserver(&ownerA, "ev", [](RefCounted* o) { o->release(); });
    notifier.addObserver(
        &ownerB, "ev", [&](RefCounted* o) { log.push_back(std::to_string(o->referenceCount())); });
    notifier.post("ev", payload);
    EXPECT_EQ(log, (Log{"1"}));  // still alive, freed when the post returns (ASan checks)
}

}  // namespace
