/*
 * Runs a knock-down: reset() raises the owner's knockedDown flag and starts the fall, run() slides
 * the body during the first part only, and cleanup() drops the flag.
 */
#include "game/battle/effects/buffs/BAttackedDown.h"

#include "game/battle/effects/buffs/BuffCancel.h"
#include "game/battle/effects/buffs/ReactionSlide.h"
#include "game/battle/fighters/PlayerBase.h"

BAttackedDown::BAttackedDown() : BuffBase(BUFF_ATTACKED_DOWN) {}

void BAttackedDown::reset(PlayerBase* owner) {
    BuffBase::reset(owner);
    elapsed = 0;
    owner->knockedDown = true;
    BuffCancel::apply(owner, BUFF_ATTACKED_DOWN);
    owner->moving = false;
    owner->changeAllBeatDownAnimate();
}

void BAttackedDown::cleanup() {
    BuffBase::cleanup();
    owner_->knockedDown = false;
    owner_->allBeatDownAnimatePlayOver();
}

int BAttackedDown::run(float dt) {
    if (isDone()) return 1;
    elapsed += dt;
    if (elapsed >= SECONDS) {
        cleanup();
        // Granted only when the fall runs its full time; a cleanup() called from elsewhere gives
        // no invulnerability.
        owner_->attachNoMatch(GET_UP_INVULNERABLE);
        return 1;
    }
    if (elapsed < SLIDE_SECONDS) ReactionSlide::backAway(*owner_);
    return 0;
}
