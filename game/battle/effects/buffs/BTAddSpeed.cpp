/*
 * Ties the class to its type number, nothing more.
 */
#include "game/battle/effects/buffs/BTAddSpeed.h"

BTAddSpeed::BTAddSpeed() : BuffBase(BUFF_T_ADD_SPEED) {}
