/*
 * Runs a knock-back: reset() raises the owner's knockedBack flag, stops its walking and starts the
 * animation, run() slides it each step until the time is up, and cleanup() drops the flag again.
 */
#include "game/battle/effects/buffs/BAttackedBack.h"

#include "game/battle/effects/buffs/BuffCancel.h"
#include "game/battle/effects/buffs/ReactionSlide.h"
#include "game/battle/fighters/PlayerBase.h"

BAttackedBack::BAttackedBack() : BuffBase(BUFF_ATTACKED_BACK) {}

void BAttackedBack::reset(PlayerBase* owner, int factor) {
    BuffBase::reset(owner);
    elapsed = 0;
    speedFactor = static_cast<float>(factor);
    owner->knockedBack = true;
    BuffCancel::apply(owner, BUFF_ATTACKED_BACK);
    owner->moving = false;
    owner->changeAllBeatBackAnimate();
}

void BAttackedBack::cleanup() {
    BuffBase::cleanup();
    owner_->knockedBack = false;
    owner_->allBeatBackAnimatePlayOver();
}

int BAttackedBack::run(float dt) {
    if (isDone()) return 1;
    elapsed += dt;
    // A larger factor shortens the slide: 3 gives 0.23 s and 2 gives 0.345 s.
    if (elapsed >= 0.69 / speedFactor) {
        cleanup();
        return 1;
    }
    ReactionSlide::backAway(*owner_);
    return 0;
}
