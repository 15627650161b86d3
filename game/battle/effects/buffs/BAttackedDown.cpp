#include "game/battle/effects/buffs/BAttackedDown.h"

// PENDING: knock-down body (flag, cancellation, animation, slide, invulnerability afterwards);
// finishes at its first run.
BAttackedDown::BAttackedDown() : BuffBase(BUFF_ATTACKED_DOWN) {}
