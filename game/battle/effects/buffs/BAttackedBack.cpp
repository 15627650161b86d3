#include "game/battle/effects/buffs/BAttackedBack.h"

BAttackedBack::BAttackedBack() : BuffBase(BUFF_ATTACKED_BACK) {}

// PENDING: knock-back body (flag, cancellation, animation, timed push by factor); finishes at its
// first run.
void BAttackedBack::reset(PlayerBase* owner, int /*factor*/) {
    BuffBase::reset(owner);
}
