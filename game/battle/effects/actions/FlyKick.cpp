/*
 * Attaches the flying-kick buff when isCanFlyKick() allows it, after taking the mana.
 */
#include "game/battle/effects/actions/FlyKick.h"

#include "game/battle/effects/buffs/BuffType.h"
#include "game/battle/fighters/PlayerBase.h"

FlyKick::FlyKick(PlayerBase* owner) : UseBase(USE_FLY_KICK, owner) {}

int FlyKick::use() {
    return startBuff(owner_->isCanFlyKick(), 60, BUFF_FLY_KICK);
}
