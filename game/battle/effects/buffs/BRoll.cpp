/*
 * Moves the owner a fixed step on each run() until the time is up, with the `rolling` flag set by
 * reset() and cleared by cleanup().
 */
#include "game/battle/effects/buffs/BRoll.h"

#include "game/battle/fighters/PlayerBase.h"

namespace {
constexpr float ROLL_SECONDS = 0.3f;
constexpr float ROLL_STEP = 4 * 3.2f;  // pixels per frame along the move direction
}  // namespace

BRoll::BRoll() : BuffBase(BUFF_ROLL) {}

void BRoll::reset(PlayerBase* owner) {
    BuffBase::reset(owner);
    elapsed = 0;
    owner_->rolling = true;
    owner_->changeAllRollAnimate();
}

void BRoll::cleanup() {
    BuffBase::cleanup();
    owner_->rolling = false;
    owner_->allRollAnimatePlayOver();
}

int BRoll::run(float dt) {
    if (isDone()) return 1;
    elapsed += dt;
    if (elapsed > ROLL_SECONDS) {
        cleanup();
        return 1;
    }
    // Not scaled by dt: 12.8 px per call for a unit direction.
    owner_->setPosition(owner_->getPosition() + owner_->moveDir * ROLL_STEP);
    return 0;
}
