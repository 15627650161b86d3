/*
 * Attaches the throw buff, the same one ThrowBomb uses, when isCanUseProp() allows it.
 */
#include "game/battle/effects/actions/ThrowHammer.h"

#include "game/battle/effects/buffs/BuffType.h"
#include "game/battle/fighters/PlayerBase.h"

ThrowHammer::ThrowHammer(PlayerBase* owner) : UseBase(USE_THROW_HAMMER, owner) {}

int ThrowHammer::use() {
    return startBuff(owner_->isCanUseProp(), 0, BUFF_THROW);
}
