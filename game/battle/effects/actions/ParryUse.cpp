/*
 * Attaches the parry buff when isCanParry() allows it, after taking the mana.
 */
#include "game/battle/effects/actions/ParryUse.h"

#include "game/battle/effects/buffs/BuffType.h"
#include "game/battle/fighters/PlayerBase.h"

ParryUse::ParryUse(PlayerBase* owner) : UseBase(USE_PARRY, owner) {}

int ParryUse::use() {
    return startBuff(owner_->isCanParry(), 65, BUFF_PARRY);
}
