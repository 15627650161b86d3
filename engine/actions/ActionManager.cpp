#include "engine/actions/ActionManager.h"

#include <algorithm>

#include "engine/actions/Action.h"
#include "engine/base/Log.h"

namespace engine {

namespace {
// Ends the run of an action leaving the manager (unless it ended already) and
// drops the manager's reference.
void stopAndRelease(Action* action) {
    if (action->getTarget()) action->stop();
    action->release();
}
}  // namespace

ActionManager::~ActionManager() {
    removeAll();
}

ActionManager::Entry* ActionManager::find(const Node* target) const {
    auto it = byTarget_.find(target);
    return it == byTarget_.end() ? nullptr : it->second;
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) return;
    if (action->getTarget()) {
        log("ActionManager: action already running, not added again");
        return;
    }
    Entry* entry = find(target);
    if (!entry) {
        entries_.push_back(std::make_unique<Entry>());
        entry = entries_.back().get();
        entry->target = target;
        entry->paused = paused;
        byTarget_[target] = entry;
    }
    action->retain();
    entry->actions.push_back(action);
    action->startWithTarget(target);
}

// Empties one slot. During an update the slot stays as null so the loop's indices hold.
void ActionManager::releaseSlot(Entry& entry, std::size_t index) {
    Action* action = entry.actions[index];
    if (!action) return;
    if (updating_) {
        entry.actions[index] = nullptr;
    } else {
        entry.actions.erase(entry.actions.begin() + static_cast<std::ptrdiff_t>(index));
    }
    stopAndRelease(action);
    if (!updating_) compact();
}

// Forgets the target at once, so a new node at the same address starts fresh.
void ActionManager::dropEntry(Entry& entry) {
    if (!entry.target) return;
    byTarget_.erase(entry.target);
    entry.target = nullptr;
    std::vector<Action*> actions;
    actions.swap(entry.actions);
    if (updating_) entry.actions.assign(actions.size(), nullptr);  // keep indices valid
    for (Action* action : actions)
        if (action) stopAndRelease(action);
    if (!updating_) compact();
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    Entry* entry = find(action->getTarget());
    if (!entry) return;
    auto it = std::find(entry->actions.begin(), entry->actions.end(), action);
    if (it == entry->actions.end()) return;
    releaseSlot(*entry, static_cast<std::size_t>(it - entry->actions.begin()));
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    if (Entry* entry = find(target)) dropEntry(*entry);
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    Entry* entry = find(target);
    if (!entry) return;
    for (std::size_t i = 0; i < entry->actions.size(); ++i) {
        if (entry->actions[i] && entry->actions[i]->getTag() == tag) {
            releaseSlot(*entry, i);
            return;
        }
    }
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    Entry* entry = find(target);
    if (!entry) return nullptr;
    for (Action* action : entry->actions)
        if (action && action->getTag() == tag) return action;
    return nullptr;
}

std::size_t ActionManager::numberOfRunningActionsInTarget(const Node* target) const {
    Entry* entry = find(target);
    if (!entry) return 0;
    return static_cast<std::size_t>(
        std::count_if(entry->actions.begin(), entry->actions.end(), [](Action* a) { return a; }));
}

bool ActionManager::hasEndingActions() const {
    for (const auto& entry : entries_) {
        if (!entry->target || entry->paused) continue;
        for (const Action* action : entry->actions)
            if (action && !action->isEndless()) return true;
    }
    return false;
}

void ActionManager::pauseTarget(Node* target) {
    if (Entry* entry = find(target)) entry->paused = true;
}

void ActionManager::resumeTarget(Node* target) {
    if (Entry* entry = find(target)) entry->paused = false;
}

bool ActionManager::isTargetPaused(const Node* target) const {
    Entry* entry = find(target);
    return entry && entry->paused;
}

void ActionManager::removeAll() {
    // One at a time: stopping an action may run code that removes other entries.
    for (;;) {
        auto it = std::find_if(entries_.begin(), entries_.end(),
                               [](const std::unique_ptr<Entry>& e) { return e->target; });
        if (it == entries_.end()) break;
        dropEntry(**it);
    }
    if (!updating_) compact();
}

// Removes null slots and entries without actions; the paused state of a target
// lives only as long as it has actions (addAction passes it for a new entry).
void ActionManager::compact() {
    for (auto& entry : entries_) std::erase(entry->actions, nullptr);
    std::erase_if(entries_, [this](const std::unique_ptr<Entry>& e) {
        if (!e->target) return true;
        if (!e->actions.empty()) return false;
        byTarget_.erase(e->target);
        return true;
    });
}

void ActionManager::update(float dt) {
    if (updating_) return;
    updating_ = true;
    // Entries and actions added during the loop sit past these bounds and wait a frame.
    std::size_t entryCount = entries_.size();
    for (std::size_t e = 0; e < entryCount; ++e) {
        Entry* entry = entries_[e].get();
        std::size_t actionCount = entry->actions.size();
        for (std::size_t i = 0; i < actionCount; ++i) {
            if (!entry->target || entry->paused) break;
            Action* action = entry->actions[i];
            if (!action) continue;
            action->retain();  // the step may remove it
            action->step(dt);
            if (action->isDone() && entry->actions[i] == action) releaseSlot(*entry, i);
            action->release();
        }
    }
    updating_ = false;
    compact();
}

}  // namespace engine
