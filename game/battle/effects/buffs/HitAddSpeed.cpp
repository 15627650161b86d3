/*
 * Holds the owner's `hitSpeedUp` flag for a limited time, counted from the last reset() or
 * refresh().
 */
#include "game/battle/effects/buffs/HitAddSpeed.h"

#include "game/battle/fighters/PlayerBase.h"

namespace {
constexpr float BOOST_SECONDS = 2.0f;
}

HitAddSpeed::HitAddSpeed() : BuffBase(BUFF_HIT_ADD_SPEED) {}

void HitAddSpeed::reset(PlayerBase* owner) {
    BuffBase::reset(owner);
    elapsed = 0;
    owner_->hitSpeedUp = true;
}

void HitAddSpeed::cleanup() {
    BuffBase::cleanup();
    owner_->hitSpeedUp = false;
}

int HitAddSpeed::run(float dt) {
    if (isDone()) return 1;
    elapsed += dt;
    if (elapsed > BOOST_SECONDS) {
        cleanup();
        return 1;
    }
    return 0;
}

// Keeps a single boost per owner. With two, the first to expire would clear the shared flag while
// the other was still running.
void HitAddSpeed::onHitLanded(PlayerBase* owner) {
    // Buffs of that number are HitAddSpeed: the factory builds no other class for it.
    if (auto* running = dynamic_cast<HitAddSpeed*>(owner->findActiveBuff(BUFF_HIT_ADD_SPEED)))
        running->refresh();
    else
        owner->attachBuff(BUFF_HIT_ADD_SPEED);
}
