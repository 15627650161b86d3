#include "game/battle/effects/buffs/RotateHit.h"

// PENDING: spin attack body (animation, area hits, cancellation); finishes at its first run.
RotateHit::RotateHit() : BuffBase(BUFF_ROTATE_HIT) {}
