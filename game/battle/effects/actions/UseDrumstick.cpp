#include "game/battle/effects/actions/UseDrumstick.h"

#include "game/battle/effects/buffs/BuffType.h"
#include "game/battle/fighters/PlayerBase.h"

UseDrumstick::UseDrumstick(PlayerBase* owner) : UseBase(USE_DRUMSTICK, owner) {}

int UseDrumstick::use() {
    if (!startBuff(owner_->isCanUseProp(), 0, BUFF_ADD_BLOOD)) return 0;
    owner_->setSkill3(0);  // unbinds this action; the owner frees it at its next step
    return 1;
}
