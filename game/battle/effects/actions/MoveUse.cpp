/*
 * Attaches the walking buff, free of mana, when isCanMove() allows it.
 */
#include "game/battle/effects/actions/MoveUse.h"

#include "game/battle/effects/buffs/BuffType.h"
#include "game/battle/fighters/PlayerBase.h"

MoveUse::MoveUse(PlayerBase* owner) : UseBase(USE_MOVE, owner) {}

int MoveUse::use() {
    return startBuff(owner_->isCanMove(), 0, BUFF_MOVE);
}
