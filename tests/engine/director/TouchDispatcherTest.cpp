#include "engine/director/TouchDispatcher.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using engine::Touch;
using engine::TouchDispatcher;
using engine::Vec2;

// Records every call into a shared log as "<name>:<event>".
class Recorder : public engine::TouchHandler {
public:
    Recorder(std::string name, std::vector<std::string>* log, bool claims = true)
        : name_(std::move(name)), log_(log), claims_(claims) {}

    std::function<void()> onBegan;  // runs inside onTouchBegan
    std::function<void()> onEnded;  // runs inside onTouchEnded
    // A copy, so a test can read the locations after the dispatcher's call has returned.
    Touch last;

    bool onTouchBegan(Touch* touch) override {
        // Logged before the hook runs, because the hook may destroy this handler and its members
        // with it.
        record("began", touch);
        bool claims = claims_;  // the hook may destroy this handler
        if (onBegan) onBegan();
        return claims;
    }
    void onTouchMoved(Touch* touch) override { record("moved", touch); }
    void onTouchEnded(Touch* touch) override {
        record("ended", touch);
        // Must stay the last statement: the hook may delete this object, and no member can be used
        // after that.
        if (onEnded) onEnded();
    }
    void onTouchCancelled(Touch* touch) override { record("cancelled", touch); }

private:
    void record(const char* event, Touch* touch) {
        last = *touch;
        log_->push_back(name_ + ":" + event);
    }
    std::string name_;
    std::vector<std::string>* log_;
    bool claims_;
};

using Log = std::vector<std::string>;

class TouchDispatcherTest : public ::testing::Test {
protected:
    // Handlers are locals of the test body, so they die before this member and can still
    // unregister from it.
    TouchDispatcher dispatcher;
    Log log;

    void tap(Vec2 p = {10, 10}) {
        dispatcher.touchBegan(p);
        dispatcher.touchEnded(p);
    }
};

// Among equal priorities the newest registration is asked first: a panel
// stacked over another of its kind takes the touch meant for it.
TEST_F(TouchDispatcherTest, AsksInPriorityOrderNewestFirstAmongEquals) {
    Recorder late("late", &log, false), zeroA("zeroA", &log, false), first("first", &log, false),
        zeroB("zeroB", &log, false);
    dispatcher.addTargetedHandler(&late, 5, false);
    dispatcher.addTargetedHandler(&zeroA, 0, false);
    dispatcher.addTargetedHandler(&first, -129, false);
    dispatcher.addTargetedHandler(&zeroB, 0, false);
    dispatcher.touchBegan({1, 1});
    EXPECT_EQ(log, (Log{"first:began", "zeroB:began", "zeroA:began", "late:began"}));
}

TEST_F(TouchDispatcherTest, TopOfAStackOfSwallowersTakesTheTouch) {
    struct Case {
        const char* what;
        bool reRegisterBottom;  // the covered one registers again (re-enters the stage)
        Log expected;
    };
    const Case cases[] = {
        {"newest on top", false, {"top:began", "top:ended"}},
        {"re-registered becomes newest", true, {"bottom:began", "bottom:ended"}},
    };
    for (const Case& c : cases) {
        Log seen;
        TouchDispatcher d;
        Recorder bottom("bottom", &seen), top("top", &seen);
        d.addTargetedHandler(&bottom, -128, true);
        d.addTargetedHandler(&top, -128, true);
        if (c.reRegisterBottom) d.addTargetedHandler(&bottom, -128, true);
        d.touchBegan({0, 0});
        d.touchEnded({0, 0});
        EXPECT_EQ(seen, c.expected) << c.what;
    }
}

TEST_F(TouchDispatcherTest, HandlersAddedDuringADispatchStackInTheOrderAdded) {
    Recorder opener("opener", &log, false), one("one", &log), two("two", &log);
    opener.onBegan = [&] {
        if (dispatcher.hasHandler(&one)) return;
        dispatcher.addTargetedHandler(&one, -20, true);
        dispatcher.addTargetedHandler(&two, -20, true);
    };
    dispatcher.addTargetedHandler(&opener, 0, false);
    tap();
    log.clear();
    tap();
    EXPECT_EQ(log, (Log{"two:began", "two:ended"}));
}

TEST_F(TouchDispatcherTest, SwallowingClaimerStopsTheSearchNonSwallowingDoesNot) {
    struct Case {
        bool claims, swallows;
        Log expected;
    };
    // Swallowing counts only together with a claim. With both true, back is not even asked; with
    // the claim missing, the touch passes on to back and front gets no ended.
    const Case cases[] = {
        {true, true, {"front:began", "front:ended"}},
        {true, false, {"front:began", "back:began", "front:ended", "back:ended"}},
        {false, true, {"front:began", "back:began", "back:ended"}},  // swallows only what it claims
        {false, false, {"front:began", "back:began", "back:ended"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "claims=" << c.claims << " swallows=" << c.swallows);
        // Declared before the handlers so that it outlives them; a fresh dispatcher and log per
        // case keep the cases apart.
        TouchDispatcher d;
        Log l;
        Recorder front("front", &l, c.claims), back("back", &l, true);
        d.addTargetedHandler(&back, 0, false);
        d.addTargetedHandler(&front, -1, c.swallows);
        d.touchBegan({0, 0});
        d.touchEnded({0, 0});
        EXPECT_EQ(l, c.expected);
    }
}

TEST_F(TouchDispatcherTest, MovedEndedAndCancelledGoOnlyToClaimers) {
    Recorder a("a", &log, true), b("b", &log, false), c("c", &log, true);
    dispatcher.addTargetedHandler(&a, 0, false);
    dispatcher.addTargetedHandler(&b, 1, false);
    dispatcher.addTargetedHandler(&c, 2, false);
    dispatcher.touchBegan({0, 0});
    dispatcher.touchMoved({1, 0});
    dispatcher.touchEnded({2, 0});
    // Claims last for one touch: b declined the first one and is still asked again here.
    dispatcher.touchBegan({0, 0});
    dispatcher.touchCancelled({0, 0});
    EXPECT_EQ(log, (Log{"a:began", "b:began", "c:began", "a:moved", "c:moved", "a:ended", "c:ended",
                        "a:began", "b:began", "c:began", "a:cancelled", "c:cancelled"}));
}

TEST_F(TouchDispatcherTest, EventsWithoutAnActiveTouchAreIgnored) {
    Recorder a("a", &log, false);
    dispatcher.addTargetedHandler(&a, 0, false);
    // No touch has begun yet, so these two calls must reach nobody.
    dispatcher.touchMoved({1, 1});
    dispatcher.touchEnded({1, 1});
    dispatcher.touchBegan({0, 0});  // nobody claims
    dispatcher.touchMoved({1, 1});
    dispatcher.touchEnded({1, 1});
    EXPECT_EQ(log, (Log{"a:began"}));
    EXPECT_FALSE(dispatcher.isTouchActive());
}

TEST_F(TouchDispatcherTest, TouchCarriesStartPreviousAndCurrentLocation) {
    Recorder a("a", &log);
    dispatcher.addTargetedHandler(&a, 0, true);
    dispatcher.touchBegan({1, 2});
    // At the start there is no earlier position, so start and previous are both the point of
    // touchBegan.
    EXPECT_EQ(a.last.startLocation, Vec2(1, 2));
    EXPECT_EQ(a.last.previousLocation, Vec2(1, 2));
    dispatcher.touchMoved({3, 4});
    dispatcher.touchEnded({5, 6});
    EXPECT_EQ(a.last.startLocation, Vec2(1, 2));
    // Each event moves the old current location into previous: the ended at (5, 6) reports (3, 4),
    // while the start stays at (1, 2).
    EXPECT_EQ(a.last.previousLocation, Vec2(3, 4));
    EXPECT_EQ(a.last.location, Vec2(5, 6));
}

TEST_F(TouchDispatcherTest, SecondBeganCancelsTheActiveTouchFirst) {
    Recorder a("a", &log);
    dispatcher.addTargetedHandler(&a, 0, true);
    dispatcher.touchBegan({0, 0});
    // Only one touch is followed at a time. The claimer of the first gets its cancelled before the
    // new began, so each began is closed by exactly one ended or cancelled.
    dispatcher.touchBegan({5, 5});
    dispatcher.touchEnded({5, 5});
    EXPECT_EQ(log, (Log{"a:began", "a:cancelled", "a:began", "a:ended"}));
}

TEST_F(TouchDispatcherTest, HandlerRemovingItselfInBeganIsNotCalledAgain) {
    Recorder self("self", &log), next("next", &log);
    // self still returns true from this began, but the claim of a removed handler must not count:
    // it gets no ended, and the second tap goes to next alone.
    self.onBegan = [&] { dispatcher.removeHandler(&self); };
    dispatcher.addTargetedHandler(&self, 0, false);
    dispatcher.addTargetedHandler(&next, 1, false);
    tap();
    tap();
    EXPECT_EQ(log, (Log{"self:began", "next:began", "next:ended", "next:began", "next:ended"}));
    EXPECT_FALSE(dispatcher.hasHandler(&self));
}

TEST_F(TouchDispatcherTest, HandlerRemovedByAnEarlierOneIsSkipped) {
    Recorder first("first", &log, false), victim("victim", &log);
    // victim is removed after the dispatch has started but before its turn, so the dispatcher has
    // to check that a handler is still registered before asking it.
    first.onBegan = [&] { dispatcher.removeHandler(&victim); };
    dispatcher.addTargetedHandler(&first, 0, false);
    dispatcher.addTargetedHandler(&victim, 1, false);
    tap();
    EXPECT_EQ(log, (Log{"first:began"}));
}

TEST_F(TouchDispatcherTest, ClaimerDestroyedInEndedDoesNotBreakTheOthers) {
    // A button that replaces the scene on touch-up: its handler dies inside the call.
    auto button = std::make_unique<Recorder>("button", &log);
    Recorder pad("pad", &log);
    // Both handlers claim, since button does not swallow. Destroying button in its ended call must
    // neither cut off pad, which is still waiting for its own ended, nor leave a stale entry
    // behind.
    button->onEnded = [&] { button.reset(); };
    dispatcher.addTargetedHandler(button.get(), -1, false);
    dispatcher.addTargetedHandler(&pad, 0, false);
    tap();
    EXPECT_EQ(log, (Log{"button:began", "pad:began", "button:ended", "pad:ended"}));
    EXPECT_EQ(button, nullptr);
    EXPECT_EQ(dispatcher.handlerCount(), 1u);
    log.clear();
    tap();
    EXPECT_EQ(log, (Log{"pad:began", "pad:ended"}));
}

TEST_F(TouchDispatcherTest, ClaimerRemovedMidTouchGetsNoFurtherEvents) {
    Recorder a("a", &log), b("b", &log);
    dispatcher.addTargetedHandler(&a, 0, false);
    dispatcher.addTargetedHandler(&b, 1, false);
    dispatcher.touchBegan({0, 0});
    // Removal between two events also ends the claim: a hears neither the moved nor the ended,
    // while b goes on as before.
    dispatcher.removeHandler(&a);
    dispatcher.touchMoved({1, 1});
    dispatcher.touchEnded({1, 1});
    EXPECT_EQ(log, (Log{"a:began", "b:began", "b:moved", "b:ended"}));
}

TEST_F(TouchDispatcherTest, DestroyedHandlerUnregistersItself) {
    {
        // The inner block destroys the handler while it still holds the claim on an active touch.
        Recorder gone("gone", &log);
        dispatcher.addTargetedHandler(&gone, 0, true);
        dispatcher.touchBegan({0, 0});
    }
    EXPECT_EQ(dispatcher.handlerCount(), 0u);
    dispatcher.touchEnded({0, 0});  // would reach a dead claimer
    EXPECT_EQ(log, (Log{"gone:began"}));
}

TEST_F(TouchDispatcherTest, HandlerAddedDuringDispatchJoinsFromTheNextTouch) {
    Recorder adder("adder", &log), added("added", &log);
    adder.onBegan = [&] {
        // The hook runs at each touch, so the check limits the registration to the first. Priority
        // -5 would put added ahead of adder, yet it is not asked until the second tap.
        if (!dispatcher.hasHandler(&added)) dispatcher.addTargetedHandler(&added, -5, false);
    };
    dispatcher.addTargetedHandler(&adder, 0, false);
    tap();
    EXPECT_EQ(log, (Log{"adder:began", "adder:ended"}));
    log.clear();
    tap();
    EXPECT_EQ(log, (Log{"added:began", "adder:began", "added:ended", "adder:ended"}));
}

TEST_F(TouchDispatcherTest, RemoveAllDuringDispatchStopsEverything) {
    Recorder a("a", &log), b("b", &log);
    // a claims the touch and b would be next in turn, but with the list emptied b gets no began
    // and a gets no ended.
    a.onBegan = [&] { dispatcher.removeAllHandlers(); };
    dispatcher.addTargetedHandler(&a, 0, false);
    dispatcher.addTargetedHandler(&b, 1, false);
    tap();
    EXPECT_EQ(log, (Log{"a:began"}));
    EXPECT_EQ(dispatcher.handlerCount(), 0u);
}

TEST_F(TouchDispatcherTest, ReRegisteringReplacesPriority) {
    Recorder a("a", &log, false), b("b", &log, false);
    dispatcher.addTargetedHandler(&a, 0, false);
    dispatcher.addTargetedHandler(&b, 1, false);
    // Registering a known handler again moves its entry instead of adding another: a goes from
    // before b to behind it, and the count stays at 2.
    dispatcher.addTargetedHandler(&a, 2, false);
    dispatcher.touchBegan({0, 0});
    EXPECT_EQ(log, (Log{"b:began", "a:began"}));
    EXPECT_EQ(dispatcher.handlerCount(), 2u);
}

}  // namespace
