/*
 * Attaches the throw buff, the same one ThrowHammer uses, when isCanUseProp() allows it.
 */
#include "game/battle/effects/actions/ThrowBomb.h"

#include "game/battle/effects/buffs/BuffType.h"
#include "game/battle/fighters/PlayerBase.h"

ThrowBomb::ThrowBomb(PlayerBase* owner) : UseBase(USE_THROW_BOMB, owner) {}

int ThrowBomb::use() {
    return startBuff(owner_->isCanUseProp(), 0, BUFF_THROW);
}
