#pragma once

#include <vector>

#include "game/battle/effects/buffs/BuffType.h"

class PlayerBase;

// A timed state of one fighter. Buffs come from the arena's pools
// (GameLayer::produceBuff) with stale fields; the caller always calls reset()
// before appending the buff to the owner's list. The owner's first step calls
// run() once per frame; a non-zero result hands the buff back to the pool.
//
// Contract for subclasses:
//  - run() must begin with `if (isDone()) return 1;` so a buff cancelled by
//    cleanup() from elsewhere is recycled at its next run.
//  - an override of reset() or cleanup() must also perform the base effect
//    (store owner and clear done / set done).
//  - displacements are pixels per call of run(), timers accumulate dt.
//  - run() may append buffs to the owner or cancel others of the owner; it
//    must not remove entries from the owner's list itself.
class BuffBase {
public:
    explicit BuffBase(int type = BUFF_NONE) : type_(type) {}
    BuffBase(const BuffBase&) = delete;
    BuffBase& operator=(const BuffBase&) = delete;
    virtual ~BuffBase() = default;

    // Advances one frame; non-zero when finished.
    virtual int run(float dt);
    virtual void reset(PlayerBase* owner);
    // Ends the buff at once and undoes its effect on the owner.
    virtual void cleanup();

    // What time moves in this buff (its timers, and the stages it has passed),
    // in a fixed order, for the world hash; nothing by default.
    virtual std::vector<float> progress() const { return {}; }

    int getType() const { return type_; }
    bool isDone() const { return done_; }
    PlayerBase* getOwner() const { return owner_; }

protected:
    const int type_;
    bool done_ = false;
    PlayerBase* owner_ = nullptr;
};
