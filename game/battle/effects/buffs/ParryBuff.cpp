/*
 * Holds the owner's parry stance, cancelling a running punch at the start, until time runs out or
 * the `parrying` flag is cleared elsewhere.
 */
#include "game/battle/effects/buffs/ParryBuff.h"

#include "game/battle/effects/buffs/BuffCancel.h"
#include "game/battle/fighters/PlayerBase.h"

namespace {
constexpr float PARRY_SECONDS = 1.8f;
}

ParryBuff::ParryBuff() : BuffBase(BUFF_PARRY) {}

void ParryBuff::reset(PlayerBase* owner) {
    BuffBase::reset(owner);
    elapsed = 0;
    owner_->parrying = true;
    BuffCancel::apply(owner_, BUFF_PARRY);
    owner_->changeParryAnimate();
}

void ParryBuff::cleanup() {
    BuffBase::cleanup();
    owner_->parrying = false;
    owner_->parryAnimatePlayOver();
}

int ParryBuff::run(float dt) {
    if (isDone()) return 1;
    elapsed += dt;
    // Even with the flag already cleared, cleanup() must run to end the animation.
    if (elapsed > PARRY_SECONDS || !owner_->parrying) {
        cleanup();
        return 1;
    }
    return 0;
}
