/*
 * Passes its type number to the base and adds nothing else.
 */
#include "game/battle/effects/buffs/BHAddSpeed.h"

BHAddSpeed::BHAddSpeed() : BuffBase(BUFF_HIT_ADD_SPEED) {}
