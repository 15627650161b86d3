#include "game/battle/effects/buffs/BNoMatch.h"

BNoMatch::BNoMatch() : BuffBase(BUFF_NO_MATCH) {}

// PENDING: invulnerability body (flag, blink, duration); finishes at its first run.
void BNoMatch::reset(PlayerBase* owner, float /*duration*/) {
    BuffBase::reset(owner);
}
