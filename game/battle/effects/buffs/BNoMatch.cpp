/*
 * Keeps the owner invulnerable from reset() until the elapsed time passes the given duration, when
 * run() calls cleanup() to clear the flag and stop the owner's action.
 */
#include "game/battle/effects/buffs/BNoMatch.h"

#include "game/battle/fighters/PlayerBase.h"

BNoMatch::BNoMatch() : BuffBase(BUFF_NO_MATCH) {}

void BNoMatch::reset(PlayerBase* owner, float seconds) {
    BuffBase::reset(owner);
    elapsed = 0;
    duration = seconds;
    owner->invulnerable = true;
    owner->runNoMatchAction();
}

void BNoMatch::cleanup() {
    BuffBase::cleanup();
    owner_->invulnerable = false;
    owner_->stopNoMatchAction();
}

int BNoMatch::run(float dt) {
    if (isDone()) return 1;
    elapsed += dt;
    if (elapsed > duration) {
        cleanup();
        return 1;
    }
    return 0;
}
