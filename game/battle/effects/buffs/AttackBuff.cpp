#include "game/battle/effects/buffs/AttackBuff.h"

AttackBuff::AttackBuff() : BuffBase(BUFF_ATTACK) {}

void AttackBuff::reset(PlayerBase* owner) {
    BuffBase::reset(owner);
    elapsed = 0;
    started = hitDone = hitLanded = false;
    hitTime = endTime = 0;
}

// PENDING: the punch itself (chain timings, animation, hit on allies, parry and enemies, chain
// advance) is not written; the buff finishes at its first run.
int AttackBuff::run(float) {
    return 1;
}

void AttackBuff::cleanup() {
    BuffBase::cleanup();
}

void AttackBuff::start() {}
void AttackBuff::hit() {}
void AttackBuff::aim() {}
