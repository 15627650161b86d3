/*
 * Runs per-frame updates in priority order, then keyed timers, for targets that are not paused.
 * Callbacks may schedule and unschedule freely because removal only nulls an entry's target while
 * update() walks the lists, and new updates wait in a separate list. Once the walk ends, waiting
 * entries are merged and compact() erases the dead ones. Targets are raw pointers that are not
 * retained, so they must be unscheduled before they are destroyed.
 */
#include "engine/director/Scheduler.h"

#include <algorithm>

#include "engine/scene/Node.h"

namespace engine {

namespace {
// Far below one frame, far above the error of summing float frame times.
constexpr double TIME_EPSILON = 1e-5;
}  // namespace

Scheduler::~Scheduler() = default;

// Keeps the list sorted: lower priority values run first, and equal ones in the order they were
// scheduled.
void Scheduler::insertUpdate(const UpdateEntry& entry) {
    auto pos = std::upper_bound(
        updates_.begin(), updates_.end(), entry, [](const UpdateEntry& a, const UpdateEntry& b) {
            return a.priority < b.priority || (a.priority == b.priority && a.order < b.order);
        });
    updates_.insert(pos, entry);
}

void Scheduler::scheduleUpdate(Node* target, int priority) {
    if (!target) return;
    for (auto* list : {&updates_, &pendingUpdates_}) {
        for (UpdateEntry& e : *list) {
            if (e.target != target) continue;
            // Same priority keeps the existing entry and its place. A different one retires it,
            // and the new entry goes behind others of that priority.
            if (e.priority == priority) return;
            e.target = nullptr;
            dirty_ = true;
        }
    }
    UpdateEntry entry{target, priority, nextOrder_++};
    if (updating_) {
        // Inserting now would shift the entries under the index that update() is walking.
        pendingUpdates_.push_back(entry);
    } else {
        insertUpdate(entry);
        compact();
    }
}

void Scheduler::unscheduleUpdate(Node* target) {
    for (auto* list : {&updates_, &pendingUpdates_})
        for (UpdateEntry& e : *list)
            if (e.target == target) {
                e.target = nullptr;
                dirty_ = true;
            }
    if (!updating_) compact();
}

bool Scheduler::isUpdateScheduled(const Node* target) const {
    for (auto* list : {&updates_, &pendingUpdates_})
        for (const UpdateEntry& e : *list)
            if (e.target == target) return true;
    return false;
}

void Scheduler::schedule(ScheduleCallback cb, void* target, float interval, unsigned repeat,
                         float delay, bool paused, const std::string& key) {
    if (!target || !cb) return;
    // One timer per key and target: scheduling again replaces the old one and starts its elapsed
    // time and run count afresh.
    unschedule(key, target);
    auto timer = std::make_unique<Timer>();
    timer->callback = std::move(cb);
    timer->target = target;
    timer->key = key;
    timer->interval = std::max(0.0, double(interval));
    timer->delay = std::max(0.0, double(delay));
    timer->repeat = repeat;
    timers_.push_back(std::move(timer));
    // The pause belongs to the target, so it also holds its frame update and its other timers.
    // Passing false does not lift an existing pause.
    if (paused) paused_.insert(target);
}

void Scheduler::scheduleOnce(ScheduleCallback cb, void* target, float delay,
                             const std::string& key) {
    // Repeat 0 means a single run; with no delay either, it comes due the first time the timer is
    // processed.
    schedule(std::move(cb), target, 0, 0, delay, false, key);
}

void Scheduler::unschedule(const std::string& key, void* target) {
    for (auto& t : timers_)
        if (t->target == target && t->key == key) {
            t->target = nullptr;
            dirty_ = true;
        }
    // During update() the entry must stay, since the timer being removed may be the one whose
    // callback is running.
    if (!updating_) compact();
}

bool Scheduler::isScheduled(const std::string& key, const void* target) const {
    for (const auto& t : timers_)
        if (t->target == target && t->key == key) return true;
    return false;
}

void Scheduler::unscheduleAllForTarget(void* target) {
    if (!target) return;
    for (auto* list : {&updates_, &pendingUpdates_})
        for (UpdateEntry& e : *list)
            if (e.target == target) e.target = nullptr;
    for (auto& t : timers_)
        if (t->target == target) t->target = nullptr;
    // Dropped with the entries, so a later object at the same address does not start out paused.
    paused_.erase(target);
    dirty_ = true;
    if (!updating_) compact();
}

void Scheduler::unscheduleAll() {
    for (auto* list : {&updates_, &pendingUpdates_})
        for (UpdateEntry& e : *list) e.target = nullptr;
    for (auto& t : timers_) t->target = nullptr;
    paused_.clear();
    dirty_ = true;
    if (!updating_) compact();
}

void Scheduler::pauseTarget(void* target) {
    if (target) paused_.insert(target);
}

void Scheduler::resumeTarget(void* target) {
    paused_.erase(target);
}

bool Scheduler::isTargetPaused(void* target) const {
    return paused_.count(target) != 0;
}

// Fires the timer as often as the elapsed time allows. With interval 0.02 and frames of 0.033, the
// first frame fires once and keeps 0.013; the second reaches 0.047, fires twice and keeps 0.007.
void Scheduler::runTimer(Timer& timer, float dt) {
    timer.elapsed += double(dt);
    for (;;) {
        bool first = timer.timesRun == 0;
        // A positive delay replaces the interval for the first run instead of being added to it.
        double due = first && timer.delay > 0 ? timer.delay : timer.interval;
        if (timer.elapsed + TIME_EPSILON < due) return;
        // The remainder carries over, so the rate does not drift. The clamp covers a run that the
        // epsilon let through slightly early.
        timer.elapsed = std::max(0.0, timer.elapsed - due);
        ++timer.timesRun;
        // Repeat counts the runs after the first: with 2, the third run exceeds it and is the
        // last.
        if (timer.repeat != REPEAT_FOREVER && timer.timesRun > timer.repeat) {
            // Dropped before the call, so the callback may schedule the same key again.
            timer.target = nullptr;
            dirty_ = true;
        }
        // Passes the period that came due, or the frame time for a timer without one.
        timer.callback(due > 0 ? float(due) : dt);
        // Stop when removed, paused, or when running once per frame.
        if (!timer.target || timer.interval <= 0 || paused_.count(timer.target)) return;
    }
}

void Scheduler::update(float dt) {
    // A callback that calls update() again gets no nested pass.
    if (updating_) return;
    updating_ = true;
    for (std::size_t i = 0; i < updates_.size(); ++i) {
        Node* target = updates_[i].target;
        if (target && !paused_.count(target)) target->update(dt);
    }
    const std::size_t count = timers_.size();  // timers added from here on wait a frame
    for (std::size_t i = 0; i < count; ++i) {
        // The reference survives callbacks that add timers: the vector may reallocate, but each
        // Timer has its own heap allocation.
        Timer& timer = *timers_[i];
        if (timer.target && !paused_.count(timer.target)) runTimer(timer, dt);
    }
    updating_ = false;
    // Updates scheduled during the walk join here and first run in the next one; those cancelled
    // meanwhile are skipped.
    for (const UpdateEntry& e : pendingUpdates_)
        if (e.target) insertUpdate(e);
    pendingUpdates_.clear();
    compact();
}

// Must not run during the walk, as erasing would move entries and destroy timers still in use.
void Scheduler::compact() {
    if (!dirty_) return;
    dirty_ = false;
    std::erase_if(updates_, [](const UpdateEntry& e) { return !e.target; });
    std::erase_if(pendingUpdates_, [](const UpdateEntry& e) { return !e.target; });
    std::erase_if(timers_, [](const std::unique_ptr<Timer>& t) { return !t->target; });
}

}  // namespace engine
