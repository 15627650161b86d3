/*
 * Ties the class to its type number, nothing more.
 */
#include "game/battle/effects/buffs/BUAddSpeed.h"

BUAddSpeed::BUAddSpeed() : BuffBase(BUFF_U_ADD_SPEED) {}
