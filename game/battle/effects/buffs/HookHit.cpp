/*
 * Passes its type number to the base and adds nothing else.
 */
#include "game/battle/effects/buffs/HookHit.h"

HookHit::HookHit() : BuffBase(BUFF_HOOK_HIT) {}
