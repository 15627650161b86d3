/*
 * Adds mana in whole-second steps and has no end condition of its own.
 */
#include "game/battle/effects/buffs/BMsp.h"

#include "game/battle/fighters/PlayerBase.h"

void BMsp::reset(PlayerBase* owner) {
    BuffBase::reset(owner);
    timer = 0;
}

int BMsp::run(float dt) {
    if (isDone()) return 1;
    timer += dt;
    if (timer >= 1.0f) {
        // A rate of 2.9 grants 2.
        owner_->addMp(static_cast<float>(static_cast<int>(owner_->getMps())));
        timer = 0;
    }
    return 0;
}
