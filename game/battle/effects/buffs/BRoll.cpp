#include "game/battle/effects/buffs/BRoll.h"

BRoll::BRoll() : BuffBase(BUFF_ROLL) {}

void BRoll::reset(PlayerBase* owner) {
    BuffBase::reset(owner);
    elapsed = 0;
}

// PENDING: dodge roll is not written; the buff finishes at its first run.
int BRoll::run(float) {
    return 1;
}

void BRoll::cleanup() {
    BuffBase::cleanup();
}
