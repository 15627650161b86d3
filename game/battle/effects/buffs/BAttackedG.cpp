/*
 * Pushes the owner along a fixed direction for a short time, with the pushed flag raised from
 * reset() to cleanup().
 */
#include "game/battle/effects/buffs/BAttackedG.h"

#include "game/battle/fighters/PlayerBase.h"

BAttackedG::BAttackedG() : BuffBase(BUFF_TEAM_PUSH) {}

void BAttackedG::reset(PlayerBase* owner, engine::Vec2 dir) {
    BuffBase::reset(owner);
    pushDir = dir;
    elapsed = 0;
    owner->pushed = true;
}

void BAttackedG::cleanup() {
    BuffBase::cleanup();
    owner_->pushed = false;
}

int BAttackedG::run(float dt) {
    if (isDone()) return 1;
    elapsed += dt;
    if (elapsed > 0.3) {
        cleanup();
        return 1;
    }
    // Moves per step and not per second, so the distance depends on the step rate: at 60 steps a
    // second, about 18 steps of 8 px.
    owner_->setPosition(owner_->getPosition() + pushDir * (4 * 2));
    return 0;
}
