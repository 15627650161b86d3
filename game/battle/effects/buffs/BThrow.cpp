#include "game/battle/effects/buffs/BThrow.h"

BThrow::BThrow() : BuffBase(BUFF_THROW) {}

void BThrow::reset(PlayerBase* owner) {
    BuffBase::reset(owner);
    elapsed = 0;
}

// PENDING: throw wind-up and release is not written; the buff finishes at its first run.
int BThrow::run(float) {
    return 1;
}

void BThrow::cleanup() {
    BuffBase::cleanup();
}
void BThrow::release() {}
