#include "game/battle/effects/buffs/BDeath.h"

// PENDING: dying body (alive flag, cancellation, animation, slide, onPlayerDie); finishes at its
// first run.
BDeath::BDeath() : BuffBase(BUFF_DEATH) {}
