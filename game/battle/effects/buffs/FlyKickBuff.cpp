#include "game/battle/effects/buffs/FlyKickBuff.h"

// PENDING: flying kick body (dash, hits, cancellation); finishes at its first run.
FlyKickBuff::FlyKickBuff() : BuffBase(BUFF_FLY_KICK) {}
