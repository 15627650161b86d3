#include "game/battle/effects/buffs/HitAddSpeed.h"

// PENDING: speed boost body (flag, duration, refresh); finishes at its first run.
HitAddSpeed::HitAddSpeed() : BuffBase(BUFF_HIT_ADD_SPEED) {}
