/*
 * Ties the class to its type number, nothing more.
 */
#include "game/battle/effects/buffs/LightingBall.h"

LightingBall::LightingBall() : BuffBase(BUFF_LIGHTING_BALL) {}
