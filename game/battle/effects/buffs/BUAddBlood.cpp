/*
 * Heals the owner in ticks counted by one timer while a second timer limits the whole effect; the
 * animation runs from reset() to cleanup().
 */
#include "game/battle/effects/buffs/BUAddBlood.h"

#include "game/battle/fighters/PlayerBase.h"

namespace {
constexpr float HEAL_SECONDS = 6.0f;
constexpr float TICK_SECONDS = 1.0f;
constexpr double HEAL_SHARE = 0.12;  // of the health limit, per tick
}  // namespace

BUAddBlood::BUAddBlood() : BuffBase(BUFF_ADD_BLOOD) {}

void BUAddBlood::reset(PlayerBase* owner) {
    BuffBase::reset(owner);
    elapsed = 0;
    tickTimer = 0;
    owner_->changeReturnBloodAnimate();
}

void BUAddBlood::cleanup() {
    BuffBase::cleanup();
    owner_->returnBloodAnimatePlayOver();
}

int BUAddBlood::run(float dt) {
    if (isDone()) return 1;
    elapsed += dt;
    tickTimer += dt;
    if (tickTimer >= TICK_SECONDS) {
        tickTimer = 0;
        const int limit = static_cast<int>(owner_->getHpLmt());
        // Both values are truncated: a limit of 105 gives 12.6, so 12 is healed.
        owner_->addHp(static_cast<float>(static_cast<int>(limit * HEAL_SHARE)));
    }
    // Checked after the tick, so a heal due on the last run still counts.
    if (elapsed > HEAL_SECONDS) {
        cleanup();
        return 1;
    }
    return 0;
}
