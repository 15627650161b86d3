#include "engine/render/FramePacer.h"

#include <gtest/gtest.h>

#include <cstdint>

using engine::FramePacer;

namespace {

constexpr uint64_t NS = 1000000000ull;  // counter rate: nanoseconds
constexpr double FRAME = 1.0 / 30.0;

// Runs the pacer at a display refresh of `hz` for `seconds`, calling it once
// per presented frame; returns the game frames run.
uint64_t runAtRefresh(FramePacer& pacer, double hz, double seconds) {
    uint64_t total = 0;
    uint64_t steps = uint64_t(seconds * hz);
    for (uint64_t i = 1; i <= steps; ++i) {
        uint64_t now = uint64_t(double(i) * double(NS) / hz);
        total += uint64_t(pacer.framesDue(now));
    }
    return total;
}

TEST(FramePacerTest, ThirtyFramesPerSecondWhateverTheRefreshRate) {
    for (double hz : {30.0, 59.94, 60.0, 75.0, 144.0, 240.0, 24.0}) {
        FramePacer pacer(NS, FRAME);
        pacer.start(0);
        uint64_t frames = runAtRefresh(pacer, hz, 400.0);
        // Slot 0 is due at time 0 and the last call lands at (or just before) 400 s.
        EXPECT_NEAR(double(frames), 400.0 * 30.0, 1.0) << hz << " Hz";
        EXPECT_EQ(pacer.slotsSkipped(), 0u) << hz << " Hz";
    }
}

TEST(FramePacerTest, NoDriftWithAnAwkwardCounterRate) {
    // 1/30 s is not a whole number of ticks of a 10 MHz + 1 counter.
    constexpr uint64_t RATE = 10000001;
    FramePacer pacer(RATE, FRAME);
    pacer.start(1000);
    uint64_t frames = 0;
    uint64_t now = 1000;
    while (now < 1000 + 400 * RATE) {
        frames += uint64_t(pacer.framesDue(now));
        now += RATE / 1000;  // poll every millisecond
    }
    EXPECT_EQ(frames, 400u * 30u);  // slots 0 .. 11999; slot 12000 is due at exactly 400 s
    EXPECT_EQ(pacer.ticksUntilNextSlot(1000 + 400 * RATE), 0u);
    EXPECT_EQ(pacer.ticksUntilNextSlot(1000 + 400 * RATE - 1), 1u);
}

TEST(FramePacerTest, NothingIsDueBeforeTheNextSlot) {
    FramePacer pacer(NS, FRAME);
    pacer.start(0);
    EXPECT_EQ(pacer.framesDue(0), 1);
    EXPECT_EQ(pacer.framesDue(NS / 60), 0);
    EXPECT_EQ(pacer.ticksUntilNextSlot(NS / 60), NS / 30 - NS / 60 + 0);
    EXPECT_EQ(pacer.framesDue(NS / 30), 1);
    EXPECT_EQ(pacer.ticksUntilNextSlot(NS), 0u);
}

TEST(FramePacerTest, ASlowFrameIsCaughtUpUpToTheBound) {
    struct Case {
        double stallSeconds;
        int expectedFrames;
        uint64_t skipped;
    };
    // After slot 0 at t = 0, the host stalls; slots 1.. are due.
    const Case cases[] = {
        {3.0 / 30.0, 3, 0},    // three slots late: all three run
        {5.0 / 30.0, 5, 0},    // exactly the bound
        {20.0 / 30.0, 5, 15},  // beyond: five run, fifteen skipped and counted
    };
    for (const Case& c : cases) {
        FramePacer pacer(NS, FRAME);
        pacer.start(0);
        ASSERT_EQ(pacer.framesDue(0), 1);
        uint64_t now = uint64_t(c.stallSeconds * double(NS)) + 1;
        EXPECT_EQ(pacer.framesDue(now), c.expectedFrames) << c.stallSeconds;
        EXPECT_EQ(pacer.slotsSkipped(), c.skipped) << c.stallSeconds;
        EXPECT_EQ(pacer.framesDue(now), 0) << "nothing more due right after catching up";
    }
}

TEST(FramePacerTest, AfterSkippingTheScheduleResumesFromNow) {
    FramePacer pacer(NS, FRAME);
    pacer.start(0);
    pacer.framesDue(0);
    uint64_t late = 10 * NS;
    EXPECT_EQ(pacer.framesDue(late), FramePacer::DEFAULT_MAX_CATCH_UP);
    EXPECT_EQ(pacer.framesDue(late + NS / 30 - 1), 0);
    EXPECT_EQ(pacer.framesDue(late + NS / 30), 1);
}

TEST(FramePacerTest, SpeedRunsThatManyGameFramesPerSlot) {
    FramePacer pacer(NS, FRAME, 4);
    pacer.start(0);
    uint64_t frames = runAtRefresh(pacer, 60.0, 10.0);
    EXPECT_NEAR(double(frames), 4.0 * 300.0, 4.0);
    EXPECT_EQ(pacer.framesRun(), frames);
}

TEST(FramePacerTest, RestartAnchorsANewSchedule) {
    FramePacer pacer(NS, FRAME);
    pacer.start(0);
    pacer.framesDue(0);
    pacer.start(100 * NS);  // back from the background: no burst of old frames
    EXPECT_EQ(pacer.framesDue(100 * NS), 1);
    EXPECT_EQ(pacer.slotsSkipped(), 0u);
}

}  // namespace
