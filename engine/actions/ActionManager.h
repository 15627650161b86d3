#pragma once

#include <cstddef>
#include <memory>
#include <unordered_map>
#include <vector>

namespace engine {

class Action;
class Node;

// Runs every action of every node; the Director owns one and calls update()
// once per frame. Targets are stepped in the order they first got an action,
// each target's actions in the order they were added, so a seeded run repeats
// exactly. Running actions are retained; targets are not (a Node removes its
// actions in its clean-up and destructor).
//
// update() is safe against a step that removes its own action, other actions,
// or all actions of its target, and against the target being destroyed in the
// step. Actions added during update() are first stepped in the next update().
class ActionManager {
public:
    ActionManager() = default;
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;
    ~ActionManager();

    // Retains the action and starts it on target. A target that already has
    // actions keeps its paused state; `paused` applies to a new target. An
    // action that is already running somewhere is not added again.
    void addAction(Action* action, Node* target, bool paused);
    // The removing calls stop() the action and release it.
    void removeAction(Action* action);
    void removeAllActionsFromTarget(Node* target);
    // Removes the first action with this tag.
    void removeActionByTag(int tag, Node* target);
    Action* getActionByTag(int tag, const Node* target) const;
    std::size_t numberOfRunningActionsInTarget(const Node* target) const;
    // The paused state lives with the target's actions: pausing a target that
    // has none does nothing, which is why addAction takes `paused`.
    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    bool isTargetPaused(const Node* target) const;
    // Whether an action that will end is running on a target that is not paused:
    // something on the screen is still on its way somewhere.
    bool hasEndingActions() const;
    void removeAll();

    void update(float dt);

private:
    struct Entry {
        Node* target = nullptr;        // null once the entry is dropped
        std::vector<Action*> actions;  // retained; null slots are removed ones
        bool paused = false;
    };

    Entry* find(const Node* target) const;
    void releaseSlot(Entry& entry, std::size_t index);
    void dropEntry(Entry& entry);
    void compact();

    std::vector<std::unique_ptr<Entry>> entries_;  // in order of first action
    std::unordered_map<const Node*, Entry*> byTarget_;
    bool updating_ = false;
};

}  // namespace engine
