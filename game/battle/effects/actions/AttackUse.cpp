/*
 * Starts a punch by attaching the attack buff, free of mana, when isCanAttack() allows it.
 */
#include "game/battle/effects/actions/AttackUse.h"

#include "game/battle/effects/buffs/BuffType.h"
#include "game/battle/fighters/PlayerBase.h"

AttackUse::AttackUse(PlayerBase* owner) : UseBase(USE_ATTACK, owner) {}

int AttackUse::use() {
    return startBuff(owner_->isCanAttack(), 0, BUFF_ATTACK);
}
