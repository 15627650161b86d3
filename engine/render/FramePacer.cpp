#include "engine/render/FramePacer.h"

#include <algorithm>

namespace engine {

FramePacer::FramePacer(uint64_t ticksPerSecond, double frameSeconds, int speed, int maxCatchUp)
    : ticksPerSecond_(std::max<uint64_t>(1, ticksPerSecond)),
      frameSeconds_(frameSeconds > 0 ? frameSeconds : 1.0 / 30.0),
      speed_(std::max(1, speed)),
      maxCatchUp_(std::max(1, maxCatchUp)) {}

void FramePacer::start(uint64_t now) {
    start_ = now;
    slot_ = 0;
}

uint64_t FramePacer::dueTime(uint64_t slot) const {
    // long double keeps slot * interval * rate exact to the tick for hours.
    long double offset = static_cast<long double>(slot) * frameSeconds_ * ticksPerSecond_;
    return start_ + static_cast<uint64_t>(offset + 0.5L);
}

int FramePacer::framesDue(uint64_t now) {
    if (now < dueTime(slot_)) return 0;
    // Slots due: every k >= slot_ with dueTime(k) <= now.
    uint64_t late = static_cast<uint64_t>(static_cast<long double>(now - start_) /
                                          (frameSeconds_ * ticksPerSecond_));
    while (dueTime(late + 1) <= now) ++late;
    while (late > slot_ && dueTime(late) > now) --late;
    uint64_t due = late + 1 - slot_;
    uint64_t run = std::min<uint64_t>(due, uint64_t(maxCatchUp_));
    if (due > run) {
        skipped_ += due - run;
        // Re-anchor so the slot after this batch is one interval from now.
        start_ = now;
        slot_ = 1;
    } else {
        slot_ += run;
    }
    framesRun_ += run * uint64_t(speed_);
    return int(run) * speed_;
}

uint64_t FramePacer::ticksUntilNextSlot(uint64_t now) const {
    uint64_t due = dueTime(slot_);
    return due > now ? due - now : 0;
}

}  // namespace engine
