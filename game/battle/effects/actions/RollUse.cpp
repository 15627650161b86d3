#include "game/battle/effects/actions/RollUse.h"

#include "game/battle/effects/buffs/AttackBuff.h"
#include "game/battle/effects/buffs/BuffType.h"
#include "game/battle/fighters/PlayerBase.h"

RollUse::RollUse(PlayerBase* owner) : UseBase(USE_ROLL, owner) {}

// A punch that starts at the next buff walk would end the roll before it
// moved; the roll is refused then instead of spending its mana on nothing.
int RollUse::use() {
    if (AttackBuff::startsAtNextWalk(*owner_)) return 0;
    return startBuff(owner_->isCanRoll(), 40, BUFF_ROLL);
}
