#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

namespace engine {

class Node;

using ScheduleCallback = std::function<void(float dt)>;

// Drives per-frame updates and timed callbacks; the Director owns one and
// calls update() once per frame with the fixed frame time.
//
// Order inside update(): per-frame updates by priority (lower first, equal
// priority in order of scheduling), then timed callbacks in order of
// scheduling. Callbacks may schedule and unschedule anything, themselves
// included: a removed entry is never called again, an entry added during
// update() runs from the next update(). Targets are not retained; a Node
// unschedules itself in its clean-up and destructor.
//
// Time is accumulated in double precision and compared with a small
// tolerance, so a delay that is a whole number of frames (0.1 s at 1/30 s)
// fires in exactly that frame instead of one frame late.
class Scheduler {
public:
    static constexpr unsigned REPEAT_FOREVER = 0xffffffffu;

    Scheduler() = default;
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;
    ~Scheduler();

    // Calls target->update(dt) every frame. Scheduling again changes the priority.
    void scheduleUpdate(Node* target, int priority);
    void unscheduleUpdate(Node* target);
    bool isUpdateScheduled(const Node* target) const;

    // First run once `delay` has passed (or `interval` when delay is 0), then
    // every `interval`; `repeat` counts the runs after the first, REPEAT_FOREVER
    // for no end. An interval of 0 runs every frame. A key already scheduled
    // for the same target is replaced. `paused` pauses the target.
    void schedule(ScheduleCallback cb, void* target, float interval, unsigned repeat, float delay,
                  bool paused, const std::string& key);
    void scheduleOnce(ScheduleCallback cb, void* target, float delay, const std::string& key);
    void unschedule(const std::string& key, void* target);
    bool isScheduled(const std::string& key, const void* target) const;
    // Removes the per-frame update and every callback of the target, and forgets its pause.
    void unscheduleAllForTarget(void* target);
    void unscheduleAll();

    // A paused target keeps its entries but none of them runs.
    void pauseTarget(void* target);
    void resumeTarget(void* target);
    bool isTargetPaused(void* target) const;

    void update(float dt);

private:
    struct UpdateEntry {
        Node* target;  // null once removed
        int priority;
        uint64_t order;
    };
    struct Timer {
        ScheduleCallback callback;
        void* target;  // null once removed
        std::string key;
        double interval;
        double delay;
        double elapsed = 0;
        unsigned repeat;
        unsigned timesRun = 0;
    };

    void insertUpdate(const UpdateEntry& entry);
    void runTimer(Timer& timer, float dt);
    void compact();

    std::vector<UpdateEntry> updates_;  // sorted by (priority, order)
    std::vector<UpdateEntry> pendingUpdates_;
    std::vector<std::unique_ptr<Timer>> timers_;
    std::unordered_set<const void*> paused_;
    uint64_t nextOrder_ = 0;
    bool updating_ = false;
    bool dirty_ = false;
};

}  // namespace engine
