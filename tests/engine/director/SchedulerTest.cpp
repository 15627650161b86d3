/*
 * Checks the scheduler's timing by driving it with fixed frame steps and noting the frame in which
 * each callback runs. Keyed callbacks are tested through Recorder and runFrames, while per-frame
 * node updates go through Updater, which logs names so that the order shows. Several tests change
 * the schedule from inside a running callback: removals act at once, additions wait for the next
 * frame. Expected frame numbers follow from 30 frames per second.
 */
#include "engine/director/Scheduler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/director/Director.h"
#include "engine/scene/Node.h"

namespace {

using engine::Scheduler;

constexpr float DT = float(engine::FRAME_SECONDS);

// Frame numbers (1-based) in which the callbacks ran.
struct Recorder {
    std::vector<int> frames;
    int frame = 0;
    // The callback captures this, so the Recorder must stay alive and in place while the scheduler
    // can still run it.
    engine::ScheduleCallback callback() {
        return [this](float) { frames.push_back(frame); };
    }
};

void runFrames(Scheduler& s, Recorder& r, int n) {
    for (int i = 0; i < n; ++i) {
        // Counted up before the update, so a callback run by the first update records frame 1, not
        // 0.
        ++r.frame;
        s.update(DT);
    }
}

int target;  // any address serves as a target

TEST(Scheduler, OneShotFiresInTheFirstFrameReachingItsDelay) {
    struct Case {
        float delay;
        int frame;
    };
    // Whole-frame delays must not slip a frame through float round-off.
    const Case cases[] = {{0.0f, 1},  {0.02f, 1}, {1.0f / 30, 1}, {0.05f, 2},
                          {0.1f, 3},  {0.16f, 5}, {0.3f, 9},      {1.0f, 30},
                          {1.6f, 48}, {3.0f, 90}, {10.0f, 300}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.delay);
        Scheduler s;
        Recorder r;
        s.scheduleOnce(r.callback(), &target, c.delay, "once");
        // The five extra frames would expose a second run; afterwards the key must be gone as
        // well.
        runFrames(s, r, c.frame + 5);
        EXPECT_EQ(r.frames, std::vector<int>{c.frame});
        EXPECT_FALSE(s.isScheduled("once", &target));
    }
}

TEST(Scheduler, RepeatCountsExtraRunsAfterTheFirst) {
    struct Case {
        float interval;
        unsigned repeat;
        float delay;
        std::vector<int> frames;
    };
    // Without a delay the first run waits one interval (0.1 s, frame 3); with one, the delay takes
    // its place (0.5 s, frame 15). In the last case runs fall due every 0.0125 s: two by 0.033 s,
    // three more by 0.067 s, and the sixth and last in frame 3.
    const Case cases[] = {
        {0.1f, 2, 0, {3, 6, 9}},
        {0.1f, 0, 0, {3}},
        {0.1f, 1, 0.5f, {15, 18}},
        {0, 3, 0, {1, 2, 3, 4}},              // every frame
        {0.0125f, 5, 0, {1, 1, 2, 2, 2, 3}},  // shorter than a frame: catches up
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.interval << " x" << c.repeat);
        Scheduler s;
        Recorder r;
        s.schedule(r.callback(), &target, c.interval, c.repeat, c.delay, false, "k");
        runFrames(s, r, 40);
        EXPECT_EQ(r.frames, c.frames);
    }
}

TEST(Scheduler, RepeatForeverKeepsRunning) {
    Scheduler s;
    Recorder r;
    s.schedule(r.callback(), &target, 1.0f, Scheduler::REPEAT_FOREVER, 0, false, "clock");
    // One frame more than the tenth run needs, so the list ends at 300 while the key is still
    // scheduled.
    runFrames(s, r, 301);
    EXPECT_EQ(r.frames, (std::vector<int>{30, 60, 90, 120, 150, 180, 210, 240, 270, 300}));
    EXPECT_TRUE(s.isScheduled("clock", &target));
}

TEST(Scheduler, PausedTargetKeepsItsTimeUntilResumed) {
    Scheduler s;
    Recorder r;
    int other = 0;
    Recorder ro;
    s.scheduleOnce(r.callback(), &target, 0.1f, "once");
    s.scheduleOnce(ro.callback(), &other, 0.1f, "once");
    runFrames(s, r, 1);
    s.pauseTarget(&target);
    EXPECT_TRUE(s.isTargetPaused(&target));
    // runFrames counts only for r, so ro takes over the frame number here and both are then
    // advanced by hand.
    ro.frame = r.frame;
    for (int i = 0; i < 10; ++i) {
        ++r.frame;
        ++ro.frame;
        s.update(DT);
    }
    EXPECT_TRUE(r.frames.empty());
    EXPECT_EQ(ro.frames, std::vector<int>{3});  // other targets are not affected
    s.resumeTarget(&target);
    // One of the three frames passed before the pause, so two are left: frames 2 to 11 do not
    // count, and 12 and 13 complete the delay.
    runFrames(s, r, 3);
    EXPECT_EQ(r.frames, std::vector<int>{13});  // two frames after resuming
}

TEST(Scheduler, PausedFlagOnSchedulePausesTheTarget) {
    Scheduler s;
    Recorder r;
    // Interval, repeat and delay of 0 mean a single run in the next frame, so only the paused flag
    // can hold it back.
    s.schedule(r.callback(), &target, 0, 0, 0, true, "k");
    runFrames(s, r, 3);
    EXPECT_TRUE(r.frames.empty());
    s.resumeTarget(&target);
    runFrames(s, r, 1);
    EXPECT_EQ(r.frames, std::vector<int>{4});
}

TEST(Scheduler, CallbacksMayUnscheduleThemselvesAndOthers) {
    Scheduler s;
    std::vector<std::string> calls;
    int a = 0, b = 0;
    s.schedule(
        [&](float) {
            calls.push_back("a");
            // a removes itself while it is running, and b before its turn in the same frame, so b
            // never runs although both repeat forever.
            s.unschedule("a", &a);
            s.unscheduleAllForTarget(&b);
        },
        &a, 0, Scheduler::REPEAT_FOREVER, 0, false, "a");
    s.schedule([&](float) { calls.push_back("b"); }, &b, 0, Scheduler::REPEAT_FOREVER, 0, false,
               "b");
    for (int i = 0; i < 3; ++i) s.update(DT);
    EXPECT_EQ(calls, std::vector<std::string>{"a"});
}

TEST(Scheduler, CallbackMayRescheduleItsOwnKey) {
    Scheduler s;
    std::vector<int> frames;
    int frame = 0;
    std::function<void(float)> again = [&](float) {
        frames.push_back(frame);
        // The key is scheduled again while its own entry is firing. The new entry must survive the
        // clean-up of the finished one, or the list would stop at 3.
        if (frames.size() < 3) s.scheduleOnce(again, &target, 0.1f, "k");
    };
    s.scheduleOnce(again, &target, 0.1f, "k");
    for (frame = 1; frame <= 20; ++frame) s.update(DT);
    EXPECT_EQ(frames, (std::vector<int>{3, 6, 9}));  // added during update: counts from next frame
}

TEST(Scheduler, SchedulingAKeyAgainReplacesIt) {
    Scheduler s;
    Recorder r;
    s.scheduleOnce(r.callback(), &target, 0.1f, "k");
    runFrames(s, r, 2);
    // Replacing restarts the time: two frames have passed, and three more give frame 5. A
    // surviving old entry would also fire in frame 3.
    s.scheduleOnce(r.callback(), &target, 0.1f, "k");
    runFrames(s, r, 10);
    EXPECT_EQ(r.frames, std::vector<int>{5});
}

class Updater : public engine::Node {
public:
    static Updater* create(std::vector<std::string>* log, std::string name) {
        auto* u = new Updater(log, std::move(name));
        u->autorelease();
        return u;
    }
    void update(float dt) override {
        EXPECT_FLOAT_EQ(dt, DT);
        log_->push_back(name_);
        if (onUpdate) onUpdate();
    }
    // Optional hook, run after the name is logged, through which a test changes the schedule in
    // the middle of an update.
    std::function<void()> onUpdate;

private:
    Updater(std::vector<std::string>* log, std::string name) : log_(log), name_(std::move(name)) {}
    // Borrowed from the test body, so an Updater must not be updated after its test has returned.
    std::vector<std::string>* log_;
    std::string name_;
};

class SchedulerUpdate : public ::testing::Test {
protected:
    void TearDown() override { engine::Director::instance().reset(); }
};

TEST_F(SchedulerUpdate, PerFrameUpdatesRunByPriorityThenOrder) {
    Scheduler s;
    std::vector<std::string> log;
    Updater* a = Updater::create(&log, "a");
    Updater* b = Updater::create(&log, "b");
    Updater* c = Updater::create(&log, "c");
    s.scheduleUpdate(a, 0);
    s.scheduleUpdate(b, -1);
    s.scheduleUpdate(c, 0);
    s.update(DT);
    EXPECT_EQ(log, (std::vector<std::string>{"b", "a", "c"}));
    log.clear();
    // A node has one update entry: scheduling a again changes its priority, and the log still
    // shows it once. Pausing c silences c alone.
    s.scheduleUpdate(a, 1);
    s.pauseTarget(c);
    s.update(DT);
    EXPECT_EQ(log, (std::vector<std::string>{"b", "a"}));
    s.unscheduleAll();
}

TEST_F(SchedulerUpdate, UpdateMayUnscheduleOthersAndAddNewOnes) {
    Scheduler s;
    std::vector<std::string> log;
    Updater* a = Updater::create(&log, "a");
    Updater* b = Updater::create(&log, "b");
    Updater* c = Updater::create(&log, "c");
    // b has the later priority 1 and is removed before its turn. c gets -5, ahead of the running
    // a, but is not called until the next frame, where it comes first.
    a->onUpdate = [&] {
        s.unscheduleUpdate(b);
        s.scheduleUpdate(c, -5);
    };
    s.scheduleUpdate(a, 0);
    s.scheduleUpdate(b, 1);
    s.update(DT);
    EXPECT_EQ(log, std::vector<std::string>{"a"});
    log.clear();
    // Without this the hook would schedule c again in the second frame.
    a->onUpdate = nullptr;
    s.update(DT);
    EXPECT_EQ(log, (std::vector<std::string>{"c", "a"}));
    s.unscheduleAll();
}

}  // namespace
