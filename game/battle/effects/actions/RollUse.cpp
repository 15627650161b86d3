#include "game/battle/effects/actions/RollUse.h"

#include "game/battle/effects/buffs/BuffType.h"
#include "game/battle/fighters/PlayerBase.h"

RollUse::RollUse(PlayerBase* owner) : UseBase(USE_ROLL, owner) {}

int RollUse::use() {
    return startBuff(owner_->isCanRoll(), 40, BUFF_ROLL);
}
