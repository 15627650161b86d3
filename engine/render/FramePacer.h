#pragma once

#include <cstdint>

namespace engine {

// Wall-clock pacing of the fixed game frame, in integer counter ticks (e.g.
// SDL_GetPerformanceCounter). Frame k is due at start + k * interval, computed
// from k every time rather than summed, so there is no drift however long the
// match runs, and the display's refresh rate does not matter. When the host
// falls behind, the missing frames run back to back up to a bound; beyond it
// the schedule is moved forward and the skipped frames are counted.
// With a speed of N, every due frame slot runs N game frames (tests, demos).
class FramePacer {
public:
    static constexpr int DEFAULT_MAX_CATCH_UP = 5;

    FramePacer(uint64_t ticksPerSecond, double frameSeconds, int speed = 1,
               int maxCatchUp = DEFAULT_MAX_CATCH_UP);

    // Anchors the schedule: the first frame slot is due at `now`.
    void start(uint64_t now);
    // Game frames to run now (0: nothing due yet). Counts them as run.
    int framesDue(uint64_t now);
    // Ticks from `now` until the next slot is due (0 if it already is).
    uint64_t ticksUntilNextSlot(uint64_t now) const;

    uint64_t slotsRun() const { return slot_; }
    uint64_t framesRun() const { return framesRun_; }
    // Slots given up because the host was more than maxCatchUp slots late.
    uint64_t slotsSkipped() const { return skipped_; }
    int speed() const { return speed_; }

private:
    uint64_t dueTime(uint64_t slot) const;

    uint64_t ticksPerSecond_;
    double frameSeconds_;
    int speed_;
    int maxCatchUp_;
    uint64_t start_ = 0;
    uint64_t slot_ = 0;  // slots run since start_
    uint64_t framesRun_ = 0;
    uint64_t skipped_ = 0;
};

}  // namespace engine
