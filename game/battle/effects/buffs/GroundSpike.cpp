/*
 * Ties the class to its type number, nothing more.
 */
#include "game/battle/effects/buffs/GroundSpike.h"

GroundSpike::GroundSpike() : BuffBase(BUFF_GROUND_SPIKE) {}
