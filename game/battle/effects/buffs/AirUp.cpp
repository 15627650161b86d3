/*
 * Constructs the buff with its type number and adds nothing else.
 */
#include "game/battle/effects/buffs/AirUp.h"

AirUp::AirUp() : BuffBase(BUFF_AIR_UP) {}
