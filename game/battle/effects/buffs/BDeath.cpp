#include "game/battle/effects/buffs/BDeath.h"

#include "game/battle/effects/buffs/BuffCancel.h"
#include "game/battle/effects/buffs/ReactionSlide.h"
#include "game/battle/fighters/PlayerBase.h"

BDeath::BDeath() : BuffBase(BUFF_DEATH) {}

void BDeath::reset(PlayerBase* owner) {
    BuffBase::reset(owner);
    elapsed = 0;
    owner->alive = false;
    BuffCancel::apply(owner, BUFF_DEATH);
    owner->moving = false;
    owner->changeAllDieAnimate();
    // A blow in this frame may have moved the body after its second step
    // ran, or before a second step that a dead fighter skips.
    ReactionSlide::holdInArena(*owner);
}

void BDeath::cleanup() {
    // A cancelled or finished death never hands over twice.
    if (isDone()) return;
    BuffBase::cleanup();
    owner_->onPlayerDie();
}

int BDeath::run(float dt) {
    if (isDone()) return 1;
    elapsed += dt;
    if (elapsed > SECONDS) {
        cleanup();
        return 1;
    }
    if (elapsed < SLIDE_SECONDS) ReactionSlide::backAway(*owner_);
    // The dead fighter's second step does not run: the body keeps to the
    // arena and out of stones here.
    ReactionSlide::holdInArena(*owner_);
    return 0;
}
