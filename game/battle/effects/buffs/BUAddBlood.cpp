#include "game/battle/effects/buffs/BUAddBlood.h"

BUAddBlood::BUAddBlood() : BuffBase(BUFF_ADD_BLOOD) {}

void BUAddBlood::reset(PlayerBase* owner) {
    BuffBase::reset(owner);
    elapsed = 0;
    tickTimer = 0;
}

// PENDING: heal over time is not written; the buff finishes at its first run.
int BUAddBlood::run(float) {
    return 1;
}

void BUAddBlood::cleanup() {
    BuffBase::cleanup();
}
