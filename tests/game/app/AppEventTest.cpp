#include "game/app/AppEvent.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/FileUtils.h"
#include "engine/director/Director.h"
#include "engine/director/HeadlessDriver.h"
#include "engine/scene/Scene.h"
#include "engine/storage/KeyValueStore.h"
#include "game/battle/arena/GameLayer.h"
#include "tests/game/support/EventRecorder.h"
#include "tests/support/ScopedEnv.h"

namespace {

// Ids of our own so that no game listener can interfere.
constexpr int ID_A = 901;
constexpr int ID_B = 902;
constexpr int ID_C = 903;

using Trace = std::vector<std::string>;

// The name goes into the trace before then runs, so anything a nested post adds comes after the
// name of the handler that caused it.
class Probe : public engine::RefCounted {
public:
    Probe(Trace* trace, std::string name) : trace_(trace), name_(std::move(name)) {}
    virtual void onEvt(EventArgs* args) {
        trace_->push_back(name_);
        lastArgs = args;
        if (then) then();
    }
    std::function<void()> then;  // runs inside the handler
    // Kept to compare addresses; the probe neither owns nor copies the payload.
    EventArgs* lastArgs = nullptr;

protected:
    Trace* trace_;
    std::string name_;
};

// Leaves its own mark, so the trace tells whether the override or the base handler was called.
class LoudProbe : public Probe {
public:
    using Probe::Probe;
    void onEvt(EventArgs*) override { trace_->push_back(name_ + "!"); }
};

class AppEventTest : public ::testing::Test {
protected:
    // Creates a new Listener on each call, even for the same probe, and remembers the id for
    // TearDown. The probe is not taken over: it comes from probe() or lives in the test body.
    Listener* listen(int id, Probe* probe) {
        // Held through unique_ptr so that the record's address stays the same when the vector
        // grows; the bus keeps that address.
        owned_.push_back(std::make_unique<Listener>(probe, &Probe::onEvt));
        bus->AddEventListener(id, owned_.back().get());
        registered_.push_back({id, owned_.back().get()});
        return owned_.back().get();
    }
    Probe* probe(const std::string& name) {
        probes_.push_back(std::make_unique<Probe>(&trace, name));
        return probes_.back().get();
    }
    void TearDown() override {
        // A test may already have removed some of these itself. That does no harm, since removing
        // an unknown registration is ignored.
        for (auto& [id, l] : registered_) bus->RemoveEventListener(id, l);
        for (int id : {ID_A, ID_B, ID_C}) EXPECT_EQ(bus->listenerCount(id), 0u) << id;
    }
    // For registrations made on the bus directly; without it they would outlast the test and trip
    // the count check or reach later tests.
    void track(int id, Listener* l) { registered_.push_back({id, l}); }

    AppEvent* bus = AppEvent::GetInstance();
    Trace trace;
    std::vector<std::unique_ptr<Probe>> probes_;
    std::vector<std::unique_ptr<Listener>> owned_;
    // Pairs rather than plain listeners, because one listener can be registered under several ids.
    std::vector<std::pair<int, Listener*>> registered_;
};

TEST_F(AppEventTest, SingletonIsStable) {
    EXPECT_EQ(AppEvent::GetInstance(), bus);
}

// The other ids are registered before and after the three of ID_A, so the order seen is that
// within one id, and neighbouring ids must stay silent.
TEST_F(AppEventTest, ListenersOfOneIdRunInRegistrationOrder) {
    listen(ID_B, probe("b1"));
    listen(ID_A, probe("a1"));
    listen(ID_A, probe("a2"));
    listen(ID_A, probe("a3"));
    listen(ID_C, probe("c1"));
    bus->DispatchEvent(ID_A, nullptr);
    EXPECT_EQ(trace, (Trace{"a1", "a2", "a3"}));
}

TEST_F(AppEventTest, PostWithoutListenersDoesNothing) {
    listen(ID_A, probe("a"));
    bus->DispatchEvent(ID_B, nullptr);
    bus->DispatchEvent(-1, nullptr);
    EXPECT_TRUE(trace.empty());
}

// The second add of the same pointer under the same id is dropped. If it were merely hidden, the
// single removal below would leave one behind.
TEST_F(AppEventTest, SamePointerTwiceKeepsOneRegistration) {
    Listener* l = listen(ID_A, probe("a"));
    bus->AddEventListener(ID_A, l);
    EXPECT_EQ(bus->listenerCount(ID_A), 1u);
    bus->DispatchEvent(ID_A, nullptr);
    EXPECT_EQ(trace, (Trace{"a"}));

    bus->RemoveEventListener(ID_A, l);
    bus->DispatchEvent(ID_A, nullptr);
    EXPECT_EQ(trace, (Trace{"a"})) << "one removal must clear the only registration";
}

// A registration is told apart by the Listener's address, not by its target and handler, so two
// records for one probe make two calls.
TEST_F(AppEventTest, DistinctRecordsForOneTargetAreBothCalled) {
    Probe* p = probe("p");
    listen(ID_A, p);
    listen(ID_A, p);
    bus->DispatchEvent(ID_A, nullptr);
    EXPECT_EQ(trace, (Trace{"p", "p"}));
}

TEST_F(AppEventTest, OneRecordMayServeSeveralIds) {
    Listener* l = listen(ID_A, probe("p"));
    bus->AddEventListener(ID_B, l);
    track(ID_B, l);
    // Removal applies to the id given, so the registration under ID_B survives and accounts for
    // the single "p".
    bus->RemoveEventListener(ID_A, l);
    bus->DispatchEvent(ID_A, nullptr);
    bus->DispatchEvent(ID_B, nullptr);
    EXPECT_EQ(trace, (Trace{"p"}));
}

TEST_F(AppEventTest, RemovedListenerIsNotCalledAndCanBeDeleted) {
    listen(ID_A, probe("a1"));
    // Owned by the test instead of the fixture, and placed between two others so that a break in
    // the walk on either side would show.
    auto doomed = std::make_unique<Listener>(probe("gone"), &Probe::onEvt);
    bus->AddEventListener(ID_A, doomed.get());
    listen(ID_A, probe("a3"));

    bus->RemoveEventListener(ID_A, doomed.get());
    // Deleted before the post: after removal the bus must hold no pointer to it.
    doomed.reset();
    bus->DispatchEvent(ID_A, nullptr);
    EXPECT_EQ(trace, (Trace{"a1", "a3"}));
}

// Three kinds of miss: a listener that was never added, a known one under the wrong id, and null.
// None of them may disturb the registration under ID_A.
TEST_F(AppEventTest, RemovingUnknownRegistrationsIsIgnored) {
    Listener* l = listen(ID_A, probe("a"));
    Listener stranger(probe("x"), &Probe::onEvt);
    bus->RemoveEventListener(ID_A, &stranger);
    bus->RemoveEventListener(ID_B, l);
    bus->RemoveEventListener(ID_C, nullptr);
    bus->DispatchEvent(ID_A, nullptr);
    EXPECT_EQ(trace, (Trace{"a"}));
}

TEST_F(AppEventTest, PayloadPointerIsPassedThroughIncludingNull) {
    Probe* p = probe("p");
    listen(ID_A, p);
    EventArgs args;
    args.setInt("cnt", 3);
    bus->DispatchEvent(ID_A, &args);
    EXPECT_EQ(p->lastArgs, &args);
    bus->DispatchEvent(ID_A, nullptr);
    EXPECT_EQ(p->lastArgs, nullptr);
}

TEST_F(AppEventTest, NullTargetIsSkipped) {
    // Has a handler but no object to call it on. The bus passes over it and goes on to the next
    // listener.
    Listener empty(static_cast<engine::RefCounted*>(nullptr), eventHandler(&Probe::onEvt));
    bus->AddEventListener(ID_A, &empty);
    track(ID_A, &empty);
    listen(ID_A, probe("after"));
    bus->DispatchEvent(ID_A, nullptr);
    EXPECT_EQ(trace, (Trace{"after"}));
}

TEST_F(AppEventTest, NullListenerIsNotRegistered) {
    bus->AddEventListener(ID_A, nullptr);
    EXPECT_EQ(bus->listenerCount(ID_A), 0u);
    listen(ID_A, probe("after"));
    bus->DispatchEvent(ID_A, nullptr);
    EXPECT_EQ(trace, (Trace{"after"}));
}

// listen() registers &Probe::onEvt, but calling a virtual function through a member pointer picks
// the override of the actual object.
TEST_F(AppEventTest, VirtualHandlersDispatchOnTheDynamicType) {
    LoudProbe loud(&trace, "loud");
    listen(ID_A, &loud);
    bus->DispatchEvent(ID_A, nullptr);
    EXPECT_EQ(trace, (Trace{"loud!"}));
}

// Posting is synchronous. a1 posts ID_B before it returns, b1 posts ID_C before it returns, so c1
// comes before b2, and a2 has to wait for them all.
TEST_F(AppEventTest, NestedPostCompletesBeforeTheOuterPostMovesOn) {
    Probe* a1 = probe("a1");
    listen(ID_A, a1);
    listen(ID_A, probe("a2"));
    Probe* b1 = probe("b1");
    listen(ID_B, b1);
    listen(ID_B, probe("b2"));
    listen(ID_C, probe("c1"));
    a1->then = [&] { bus->DispatchEvent(ID_B, nullptr); };
    b1->then = [&] { bus->DispatchEvent(ID_C, nullptr); };
    bus->DispatchEvent(ID_A, nullptr);
    EXPECT_EQ(trace, (Trace{"a1", "b1", "c1", "b2", "a2"}));
}

TEST_F(AppEventTest, HandlersMayRegisterAndRemoveOtherIds) {
    Probe* a1 = probe("a1");
    listen(ID_A, a1);
    listen(ID_A, probe("a2"));
    Listener* c = listen(ID_C, probe("c-old"));
    // Registered under lower and higher ids than the one being dispatched, so a
    // walk that strays past its own entries would reach them.
    Listener late(probe("b-new"), &Probe::onEvt);
    Listener early(probe("low-new"), &Probe::onEvt);
    a1->then = [&] {
        bus->AddEventListener(ID_B, &late);
        bus->AddEventListener(ID_A - 1, &early);
        bus->RemoveEventListener(ID_C, c);
    };
    // Tracked although they are not registered until a1 runs; if that never happened, the removal
    // in TearDown would be ignored.
    track(ID_B, &late);
    track(ID_A - 1, &early);

    bus->DispatchEvent(ID_A, nullptr);
    EXPECT_EQ(trace, (Trace{"a1", "a2"}));
    a1->then = nullptr;
    bus->DispatchEvent(ID_B, nullptr);
    bus->DispatchEvent(ID_C, nullptr);
    bus->DispatchEvent(ID_A - 1, nullptr);
    // "c-old" is missing because a1 removed it before ID_C was posted.
    EXPECT_EQ(trace, (Trace{"a1", "a2", "b-new", "low-new"}));
}

// No game handler touches its own id mid-dispatch; the bus still must not
// walk into freed records or other ids when one does.
TEST_F(AppEventTest, ChangesToTheDispatchedIdAreSafe) {
    Probe* a1 = probe("a1");
    listen(ID_A, a1);
    auto doomed = std::make_unique<Listener>(probe("doomed"), &Probe::onEvt);
    bus->AddEventListener(ID_A, doomed.get());
    listen(ID_A, probe("a3"));
    listen(ID_B, probe("b"));
    Listener added(probe("added"), &Probe::onEvt);
    // a1 removes and deletes the listener due right after it, then appends a new one. The running
    // post must skip the deleted record, still reach a3, and leave the new one for the next post.
    a1->then = [&] {
        bus->RemoveEventListener(ID_A, doomed.get());
        doomed.reset();
        bus->AddEventListener(ID_A, &added);
    };
    track(ID_A, &added);

    bus->DispatchEvent(ID_A, nullptr);
    EXPECT_EQ(trace, (Trace{"a1", "a3"}));
    // Without the hook the second post shows the plain list: doomed is gone and added stands last.
    a1->then = nullptr;
    bus->DispatchEvent(ID_A, nullptr);
    EXPECT_EQ(trace, (Trace{"a1", "a3", "a1", "a3", "added"}));
}

TEST_F(AppEventTest, RecorderCopiesEveryPost) {
    EventArgs args;
    {
        // The recorder's own registrations end with this block, which the count after it confirms.
        EventRecorder rec({ID_A, ID_B});
        args.setFloat("x", 0.25f);
        bus->DispatchEvent(ID_A, &args);
        // Changed after the first post, so a recorder that kept just the pointer would read -1
        // there.
        args.setFloat("x", -1);
        bus->DispatchEvent(ID_B, nullptr);
        // Not among the recorder's ids, so it leaves no entry and last(ID_C) is null.
        bus->DispatchEvent(ID_C, &args);
        ASSERT_EQ(rec.ids(), (std::vector<int>{ID_A, ID_B}));
        EXPECT_TRUE(rec.posts()[0].hadPayload);
        EXPECT_EQ(rec.posts()[0].args.getString("x"), "0.250000") << "copy, not the live payload";
        EXPECT_FALSE(rec.last(ID_B)->hadPayload);
        EXPECT_EQ(rec.last(ID_C), nullptr);
    }
    EXPECT_EQ(bus->listenerCount(ID_A), 0u);
}

// Floats are written with six decimals, so 0.70710678 becomes "0.707107" and the digits after that
// are lost to readers. Integers and strings come back unchanged.
TEST(EventArgsTest, NumbersTravelAsText) {
    EventArgs args;
    args.setInt("cnt", -42);
    args.setFloat("x", 0.70710678f);
    args.setFloat("time", 360.0f);
    args.setString("tip", "Insufficient Diamonds");
    EXPECT_EQ(args.getString("cnt"), "-42");
    EXPECT_EQ(args.getString("x"), "0.707107");
    EXPECT_EQ(args.getString("time"), "360.000000");
    EXPECT_EQ(args.getInt("cnt"), -42);
    EXPECT_FLOAT_EQ(args.getFloat("x"), 0.707107f) << "readers see the six-decimal text";
    EXPECT_EQ(args.getString("tip"), "Insufficient Diamonds");
    EXPECT_EQ(args.size(), 4u);
}

TEST(EventArgsTest, MissingKeysReadAsZeroAndEmpty) {
    EventArgs args;
    args.setString("diamondCount", "10");
    EXPECT_TRUE(args.has("diamondCount"));
    EXPECT_FALSE(args.has("cnt"));
    EXPECT_EQ(args.getInt("cnt"), 0);
    EXPECT_EQ(args.getFloat("x"), 0.0f);
    EXPECT_EQ(args.getString("tip"), "");
    // Stored with setString, yet readable as a number, because the reader parses the text.
    EXPECT_EQ(args.getInt("diamondCount"), 10);
    args.setInt("diamondCount", 20);
    EXPECT_EQ(args.getInt("diamondCount"), 20) << "setting again overwrites";
}

}  // namespace

namespace {

// Builds an arena on the running scene and leaves with exit(), as an error
// handler would, without the shutdown path: the scene tree is torn down by the
// Director's static destructor, and the arena's listeners leave the bus then.
[[noreturn]] void exitWithAnArenaOnStage() {
    engine::Director::instance();  // made before the bus, so destroyed after it would be
    engine::KeyValueStore::setSharedPath(engine::KeyValueStore::IN_MEMORY);
    engine::FileUtils::instance().setResourceRoot(BRAWLER_RES_DIR);
    engine::HeadlessDriver driver;
    engine::Scene* scene = engine::Scene::create();
    GameLayer* arena = GameLayer::create();
    if (!arena) std::_Exit(3);
    scene->addChild(arena);
    driver.runScene(scene);
    driver.advanceFrames(3);
    if (AppEvent::GetInstance()->listenerCount(EVT_MOVE_DIR) == 0) std::_Exit(4);
    std::exit(0);
}

TEST(AppEventDeathTest, BusOutlivesTheSceneTreeWhenTheProcessExits) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Freed memory filled with garbage, so a use after free shows as a crash.
    testutil::ScopedEnv perturb("MALLOC_PERTURB_", "165");
    EXPECT_EXIT(exitWithAnArenaOnStage(), ::testing::ExitedWithCode(0), "");
}

}  // namespace
