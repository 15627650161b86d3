#include "game/battle/effects/actions/UseDrumstick.h"

#include "game/battle/effects/buffs/BuffType.h"
#include "game/battle/fighters/PlayerBase.h"

UseDrumstick::UseDrumstick(PlayerBase* owner) : UseBase(USE_DRUMSTICK, owner) {}

int UseDrumstick::use() {
    if (!startBuff(owner_->isCanUseProp(), 0, BUFF_ADD_BLOOD)) return 0;
    PlayerBase* owner = owner_;
    owner->setSkill3(0);  // deletes this object: nothing after it may read a member
    return 1;
}
