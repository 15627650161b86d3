#include "game/battle/effects/buffs/ParryBuff.h"

// PENDING: parry body (flag, effect, duration, cancellation); finishes at its first run.
ParryBuff::ParryBuff() : BuffBase(BUFF_PARRY) {}
