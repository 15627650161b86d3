#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/actions/ActionManager.h"
#include "engine/actions/CallFunction.h"
#include "engine/actions/Delay.h"
#include "engine/actions/FadeTo.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/RemoveSelf.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/RotateBy.h"
#include "engine/actions/RotateTo.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/base/ReleasePool.h"
#include "engine/director/Director.h"
#include "engine/scene/Node.h"

namespace {

using namespace engine;

// One frame, 1/30 s, as a float because step() and the manager's update are given float times
// here.
const float DT = static_cast<float>(FRAME_SECONDS);

// Actions run on the Director's manager: node clean-up removes actions there.
class ActionTest : public ::testing::Test {
protected:
    // Bound when the fixture is constructed, before SetUp resets the Director, and used after it.
    // The tests therefore rely on reset() leaving the manager object in place.
    ActionManager& am = Director::instance().actionManager();
    Node* node = nullptr;

    void SetUp() override {
        Director::instance().reset();
        node = Node::create();
        // The node has no parent, and the pool is drained after every step, so the fixture needs
        // its own reference.
        node->retain();
    }
    void TearDown() override {
        // The actions go while their target is still alive; only then is the node released.
        am.removeAll();
        node->release();
        Director::instance().reset();
        ReleasePool::current().drain();
    }
    // Added unpaused, so the action runs although the node is not on stage. Through
    // node->runAction() it would wait for onEnter().
    void run(Action* action, Node* target = nullptr) {
        am.addAction(action, target ? target : node, false);
    }
    // Like the Director's frame: the pool drains after the actions ran, so a
    // running action is kept alive by the manager alone.
    void step(float dt) {
        am.update(dt);
        ReleasePool::current().drain();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) step(DT);
    }
};

// --- end values ---

using Reading = std::array<float, 2>;

// The duration is passed to make separately, so that the same case can also be built with a
// duration of zero.
struct EndCase {
    const char* name;
    float duration;
    std::function<TimedAction*(float)> make;
    std::function<Reading(const Node*)> read;
    Reading expected;
};

Reading position(const Node* n) {
    return {n->getPosition().x, n->getPosition().y};
}
Reading scale(const Node* n) {
    return {n->getScaleX(), n->getScaleY()};
}
// One-value readings fill the second slot with 0, so that whole arrays can be compared.
Reading rotation(const Node* n) {
    return {n->getRotation(), 0};
}
Reading opacity(const Node* n) {
    return {static_cast<float>(n->getOpacity()), 0};
}

// Start state of every case: position (13.7, -2.1), scale 0.3, rotation 350, opacity 100.
const EndCase END_CASES[] = {
    {"MoveBy",
     1.0f,
     [](float d) {
         return MoveBy::create(d, {0.1f, 8.0f});
     },
     position,
     {13.7f + 0.1f, -2.1f + 8.0f}},
    {"MoveTo",
     0.7f,
     [](float d) {
         return MoveTo::create(d, {-33.3f, 0.7f});
     },
     position,
     {-33.3f, 0.7f}},
    {"ScaleTo", 0.85f, [](float d) { return ScaleTo::create(d, 0.9f); }, scale, {0.9f, 0.9f}},
    {"ScaleToXY",
     0.75f,
     [](float d) { return ScaleTo::create(d, -1.1f, 0.7f); },
     scale,
     {-1.1f, 0.7f}},
    {"RotateBy",
     1.2f,
     [](float d) { return RotateBy::create(d, -725.3f); },
     rotation,
     {350.0f + -725.3f, 0}},
    {"RotateToShortWay",
     0.4f,
     [](float d) { return RotateTo::create(d, 10.0f); },
     rotation,
     {10.0f, 0}},
    {"FadeTo", 0.85f, [](float d) { return FadeTo::create(d, 200); }, opacity, {200, 0}},
    {"FadeToZero", 1.5f, [](float d) { return FadeTo::create(d, 0); }, opacity, {0, 0}},
};

class ActionEndValue : public ActionTest, public ::testing::WithParamInterface<EndCase> {
protected:
    // The base set-up comes first because it creates the node that gets its start state here.
    void SetUp() override {
        ActionTest::SetUp();
        node->setPosition({13.7f, -2.1f});
        node->setScale(0.3f);
        node->setRotation(350.0f);
        node->setOpacity(100);
    }
};

TEST_P(ActionEndValue, LandsExactlyOnTheLastFrameOfItsDuration) {
    const EndCase& c = GetParam();
    TimedAction* action = c.make(c.duration);
    // The manager drops a finished action and the pool drains in the same step, but isDone() is
    // still read after that.
    action->retain();
    run(action);
    // Durations are rounded up to whole frames: 0.7 s gives 21, and 0.85 s is 25.5 frames and
    // gives 26. Subtracting 1e-3 keeps a product that lies a hair above a whole number from being
    // rounded up by one frame too many.
    int expectedFrames = static_cast<int>(std::ceil(c.duration * 30 - 1e-3));
    frames(expectedFrames - 1);
    EXPECT_FALSE(action->isDone());
    // The steps are large enough to show a difference one frame early: opacity 100 fading to 0
    // over 45 frames still stands at about 2.
    EXPECT_NE(c.read(node), c.expected);
    frames(1);
    EXPECT_TRUE(action->isDone());
    // Compared exactly, with no tolerance. The relative cases build their expected value with the
    // same float addition, such as 13.7f + 0.1f.
    EXPECT_EQ(c.read(node), c.expected);
    EXPECT_EQ(am.numberOfRunningActionsInTarget(node), 0u);
    frames(3);  // finished actions leave the value alone
    EXPECT_EQ(c.read(node), c.expected);
    action->release();
}

TEST_P(ActionEndValue, OverLongStepJumpsToTheEnd) {
    const EndCase& c = GetParam();
    run(c.make(c.duration));
    // Longer than any duration in the table, where the longest is 1.5 s, so the surplus must be
    // cut off and not carry the value past its end.
    step(10.0f);
    EXPECT_EQ(c.read(node), c.expected);
    EXPECT_EQ(am.numberOfRunningActionsInTarget(node), 0u);
}

TEST_P(ActionEndValue, ZeroDurationCompletesInItsFirstStep) {
    const EndCase& c = GetParam();
    run(c.make(0));
    // Elapsed time and duration are both zero, so progress taken as a plain quotient would be 0/0.
    step(0);
    EXPECT_EQ(c.read(node), c.expected);
    EXPECT_EQ(am.numberOfRunningActionsInTarget(node), 0u);
}

INSTANTIATE_TEST_SUITE_P(Kinds, ActionEndValue, ::testing::ValuesIn(END_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ActionTest, RotateToTurnsTheShortWay) {
    node->setRotation(350.0f);
    // The short way is +20 degrees, so the angle runs past 360 on the way. In the table above the
    // same turn must read 10 at its end, not 370.
    run(RotateTo::create(1.0f, 10.0f));
    frames(15);
    EXPECT_NEAR(node->getRotation(), 360.0f, 1e-3);  // through 360, not back through 180
}

TEST_F(ActionTest, FadeToPassesThroughIntermediateOpacity) {
    node->setOpacity(0);
    run(FadeTo::create(1.0f, 255));
    frames(15);
    // Half of 255 is 127.5; the tolerance accepts rounding either way.
    EXPECT_NEAR(node->getOpacity(), 128, 1);
}

// --- sequences ---

TEST_F(ActionTest, SequenceRunsChildrenInOrderAtTheirFrames) {
    std::vector<std::string> calls;
    int frame = 0;
    auto mark = [&](const char* what) {
        // frame is captured by reference, so a label shows the frame in which the call ran; what
        // is copied, as it is a parameter of mark.
        return CallFunction::create(
            [&calls, &frame, what] { calls.push_back(what + std::to_string(frame)); });
    };
    // The first move fills frames 1 to 3, the delay 4 to 9 and the second move 10 to 12. A call
    // takes no time, so it runs in the frame in which the child before it ends.
    run(Sequence::create(mark("start@"), MoveBy::create(0.1f, {10, 0}), mark("a@"),
                         Delay::create(0.2f), MoveBy::create(0.1f, {0, 10}), mark("b@")));
    for (frame = 1; frame <= 12; ++frame) step(DT);
    EXPECT_EQ(calls, (std::vector<std::string>{"start@1", "a@3", "b@12"}));
    EXPECT_EQ(node->getPosition(), Vec2(10, 10));
}

TEST_F(ActionTest, SequenceStepCrossingSeveralChildrenFinishesEachInOrder) {
    std::vector<std::string> calls;
    auto seq =
        Sequence::create(MoveTo::create(0.1f, {10, 0}), CallFunction::create([&] {
                             calls.push_back("x=" + std::to_string(int(node->getPositionX())));
                         }),
                         MoveBy::create(0.1f, {0, 5}), CallFunction::create([&] {
                             calls.push_back("y=" + std::to_string(int(node->getPositionY())));
                         }),
                         MoveBy::create(1.0f, {100, 0}));
    run(seq);
    // The two short moves use 0.2 s. The remaining 0.05 s of the 1 s move is worth 5 of its 100
    // units, hence x = 15.
    step(0.25f);  // through both calls, 0.05 s into the last move
    EXPECT_EQ(calls, (std::vector<std::string>{"x=10", "y=5"}));
    EXPECT_NEAR(node->getPositionX(), 15.0f, 1e-3);
    // Safe to read without a retain because the sequence is unfinished and the manager still holds
    // it.
    EXPECT_FALSE(seq->isDone());
}

TEST_F(ActionTest, MoveByIsRelativeToThePositionWhenItStarts) {
    node->setPosition({5, 5});
    run(Sequence::create(Delay::create(0.1f), MoveBy::create(0.1f, {10, 0})));
    // One frame is still inside the 0.1 s delay, so the move has not yet taken its start position.
    frames(1);
    node->setPosition({100, 100});  // moved by someone else before the move starts
    // Six frames in all cover the 0.2 s. The move adds its 10 to x = 100, not to the 5 the node
    // had when the sequence was added.
    frames(5);
    EXPECT_EQ(node->getPosition(), Vec2(110, 100));
}

TEST_F(ActionTest, MoveByKeepsMovesMadeByOthersWhileItRuns) {
    run(MoveBy::create(1.0f, {30, 0}));
    frames(15);
    // Halfway the node is at x = 15, and this puts it at 115. The other half must add 15 to that;
    // a move computed from its start position alone would throw the 100 away.
    node->setPosition(node->getPosition() + Vec2(100, 7));
    frames(15);
    EXPECT_NEAR(node->getPositionX(), 130.0f, 1e-3);
    EXPECT_EQ(node->getPositionY(), 7.0f);
}

TEST_F(ActionTest, EmptySequenceIsDoneAtOnce) {
    run(Sequence::create(std::vector<TimedAction*>{}));
    // There is no child to wait for, so one frame is enough for the manager to drop it.
    frames(1);
    EXPECT_EQ(am.numberOfRunningActionsInTarget(node), 0u);
}

// --- repeat forever ---

TEST_F(ActionTest, RepeatForeverBobsBetweenExactValues) {
    node->setPosition({0, 100});
    auto bob = RepeatForever::create(
        Sequence::create(MoveBy::create(1.2f, {0, 8}), MoveBy::create(1.2f, {0, -8})));
    run(bob);
    // 1.2 s is 36 frames, so each half cycle ends on a frame boundary. Forty turns with exact
    // comparison would show a rounding error that builds up from run to run.
    for (int cycle = 0; cycle < 20; ++cycle) {
        frames(36);
        EXPECT_EQ(node->getPositionY(), 108.0f) << "cycle " << cycle;
        frames(36);
        EXPECT_EQ(node->getPositionY(), 100.0f) << "cycle " << cycle;
    }
    EXPECT_EQ(am.numberOfRunningActionsInTarget(node), 1u);
    EXPECT_FALSE(bob->isDone());
}

TEST_F(ActionTest, RepeatForeverCarriesLeftoverTimeIntoTheNextRun) {
    int count = 0;
    run(RepeatForever::create(
        Sequence::create(Delay::create(0.1f), CallFunction::create([&] { ++count; }))));
    // Three runs use 0.3 s and 0.05 s is left in the fourth delay. The next step adds the missing
    // 0.05 s; if the leftover were dropped, the count would stay at 3.
    step(0.35f);
    EXPECT_EQ(count, 3);
    step(0.05f);
    EXPECT_EQ(count, 4);
}

TEST_F(ActionTest, RepeatForeverOfAnInstantActionRunsOncePerStep) {
    int count = 0;
    // An instant action uses up no time, so repeating for as long as time is left would never end.
    // The limit is one run per step.
    run(RepeatForever::create(CallFunction::create([&] { ++count; })));
    frames(4);
    EXPECT_EQ(count, 4);
}

// --- the manager ---

TEST_F(ActionTest, ActionsRunInOrderOfAdditionAcrossTargets) {
    Node* other = Node::create();
    std::vector<std::string> calls;
    auto call = [&](const char* s) {
        return CallFunction::create([&calls, s] { calls.push_back(s); });
    };
    run(call("n1"));
    run(call("o1"), other);
    run(call("n2"));
    frames(1);
    // The manager goes target by target, in the order the targets were first added, and by order
    // of addition within a target. So n2 runs before o1 although it was added later.
    EXPECT_EQ(calls, (std::vector<std::string>{"n1", "n2", "o1"}));
}

TEST_F(ActionTest, ActionAddedDuringUpdateStartsNextFrame) {
    int late = 0;
    // The inner action is added to the same node while the manager is walking that node's actions.
    run(CallFunction::create([&] { run(CallFunction::create([&] { ++late; })); }));
    frames(1);
    EXPECT_EQ(late, 0);
    frames(1);
    EXPECT_EQ(late, 1);
}

// Two moves at once add up; stopping one by tag leaves the other running.
TEST_F(ActionTest, StopByTagStopsOnlyThatAction) {
    auto a = MoveBy::create(1.0f, {30, 0});
    a->setTag(1);
    auto b = MoveBy::create(1.0f, {0, 30});
    b->setTag(2);
    run(a);
    run(b);
    EXPECT_EQ(am.getActionByTag(2, node), b);
    frames(15);
    am.removeActionByTag(1, node);
    EXPECT_EQ(am.getActionByTag(1, node), nullptr);
    EXPECT_EQ(am.numberOfRunningActionsInTarget(node), 1u);
    frames(15);
    // The stopped move keeps the 15 units it made in its 15 frames, and the other one completes
    // its 30.
    EXPECT_NEAR(node->getPositionX(), 15.0f, 1e-3);
    EXPECT_EQ(node->getPositionY(), 30.0f);
}

TEST_F(ActionTest, NodeStopActionByTagAndStopAll) {
    node->onEnter();  // running, so runAction starts unpaused
    auto tagged = node->runAction(RepeatForever::create(MoveBy::create(1.0f, {1, 0})));
    // The tag is set after the action was added, and the lookup by tag must still find it.
    tagged->setTag(7);
    node->runAction(FadeTo::create(1.0f, 0));
    EXPECT_EQ(node->getNumberOfRunningActions(), 2u);
    node->stopActionByTag(7);
    EXPECT_EQ(node->getActionByTag(7), nullptr);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    node->stopAllActions();
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    // No frame ran before the fade was stopped, so a full second later the opacity is still at its
    // initial 255.
    frames(30);
    EXPECT_EQ(node->getOpacity(), 255);
    node->onExit();
}

TEST_F(ActionTest, CallbackStoppingAllActionsOfItsNode) {
    auto later = MoveBy::create(1.0f, {50, 0});
    // Removal drops the manager's reference, and getTarget() is read after the pool has drained.
    later->retain();
    // The callback removes the very sequence that is calling it, so the manager must keep that
    // action alive until its step returns and must not go on to its next child.
    run(Sequence::create(CallFunction::create([&] { am.removeAllActionsFromTarget(node); }),
                         MoveBy::create(1.0f, {0, 50})));
    run(later);
    frames(30);
    EXPECT_EQ(node->getPosition(), Vec2(0, 0));  // neither the rest nor the later action ran
    EXPECT_EQ(am.numberOfRunningActionsInTarget(node), 0u);
    EXPECT_EQ(later->getTarget(), nullptr);  // removal stops the action
    later->release();
}

TEST_F(ActionTest, CallbackRemovingAnotherAction) {
    auto victim = MoveBy::create(1.0f, {50, 0});
    // Runs before the victim's first step, because it was added first, so the victim never moves
    // the node.
    run(CallFunction::create([&] { am.removeAction(victim); }));
    run(victim);
    // Stands behind the removed action in the list. It needs all three frames to reach y = 5, so
    // the removal must not make the manager skip it in the first one.
    run(MoveBy::create(0.1f, {0, 5}));
    frames(3);
    EXPECT_EQ(node->getPosition(), Vec2(0, 5));
}

// A node that reports its destruction.
class Probe : public Node {
public:
    // The flag belongs to the caller and must outlive the probe, whose destructor writes to it.
    static Probe* create(bool* destroyed) {
        auto* p = new Probe(destroyed);
        p->autorelease();
        return p;
    }
    ~Probe() override { *destroyed_ = true; }

private:
    explicit Probe(bool* destroyed) : destroyed_(destroyed) {}
    bool* destroyed_;
};

TEST_F(ActionTest, RemoveSelfTakesTheNodeOutAndItsActionsWithIt) {
    bool destroyed = false;
    Probe* child = Probe::create(&destroyed);
    node->addChild(child);
    ReleasePool::current().drain();  // only the parent holds the child now
    bool ranAfter = false;
    // The delay ends in frame 3 and the removal follows in the same frame. It takes the running
    // sequence away too, so the call behind it is not reached.
    run(Sequence::create(Delay::create(0.1f), RemoveSelf::create(),
                         CallFunction::create([&] { ranAfter = true; })),
        child);
    // Endless, so it can only go through the removal of its node.
    run(RepeatForever::create(MoveBy::create(0.5f, {1, 0})), child);
    frames(2);
    EXPECT_EQ(node->getChildrenCount(), 1u);
    frames(1);
    EXPECT_EQ(node->getChildrenCount(), 0u);
    EXPECT_TRUE(destroyed);
    EXPECT_FALSE(ranAfter);
    frames(5);  // nothing left that points at the dead node (the sanitizer build checks)
}

// Endless loops never count as motion still under way; an ending action does
// while it runs on a target that is not paused.
TEST_F(ActionTest, EndingActionsAreThoseThatWillFinish) {
    Node* other = Node::create();
    other->retain();
    run(RepeatForever::create(MoveBy::create(0.5f, {0, 1})));
    EXPECT_FALSE(am.hasEndingActions());
    am.addAction(MoveBy::create(0.1f, {9, 0}), other, true);
    EXPECT_FALSE(am.hasEndingActions());  // paused
    am.resumeTarget(other);
    EXPECT_TRUE(am.hasEndingActions());
    frames(4);
    EXPECT_FALSE(am.hasEndingActions());
    other->release();
}

TEST_F(ActionTest, PausedTargetKeepsItsActionsUntilResumed) {
    // The last argument adds the target paused.
    am.addAction(MoveBy::create(0.1f, {9, 0}), node, true);
    frames(10);
    EXPECT_EQ(node->getPosition(), Vec2(0, 0));
    EXPECT_TRUE(am.isTargetPaused(node));
    am.resumeTarget(node);
    // The ten paused frames do not count towards the duration: the 0.1 s move still needs its
    // three frames.
    frames(3);
    EXPECT_EQ(node->getPosition(), Vec2(9, 0));
}

TEST_F(ActionTest, ActionsPauseAndResumeWithTheirNodeLeavingAndEnteringTheStage) {
    node->runAction(MoveBy::create(1.0f, {30, 0}));  // not running yet: waits
    frames(5);
    EXPECT_EQ(node->getPositionX(), 0.0f);
    node->onEnter();
    // Ten of the 30 frames make 10 of the 30 units. The position then holds while the node is off
    // stage, and the last 20 frames complete the move.
    frames(10);
    EXPECT_NEAR(node->getPositionX(), 10.0f, 1e-3);
    node->onExit();
    frames(30);
    EXPECT_NEAR(node->getPositionX(), 10.0f, 1e-3);
    node->onEnter();
    frames(20);
    EXPECT_EQ(node->getPositionX(), 30.0f);
    node->onExit();
}

TEST_F(ActionTest, RunningActionIsNotAddedTwice) {
    auto move = MoveBy::create(1.0f, {30, 0});
    run(move);
    // The second call must neither add another entry nor restart the move. Two entries would
    // advance it twice per frame.
    run(move);
    EXPECT_EQ(am.numberOfRunningActionsInTarget(node), 1u);
    frames(30);
    EXPECT_EQ(node->getPositionX(), 30.0f);
}

}  // namespace
