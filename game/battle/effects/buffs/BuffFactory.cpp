/*
 * Turns a buff type number into a new object through a table of maker functions, one per number.
 * make() checks the range, calls the maker at that index and compares the number the object
 * carries with the one requested. The object is created with `new` and returned as a raw pointer,
 * so the caller takes ownership; it still needs reset() before it can run.
 */
#include "game/battle/effects/buffs/BuffFactory.h"

#include <array>

#include "engine/base/Log.h"
#include "game/battle/effects/buffs/AirUp.h"
#include "game/battle/effects/buffs/AttackBuff.h"
#include "game/battle/effects/buffs/BAttackedBack.h"
#include "game/battle/effects/buffs/BAttackedDown.h"
#include "game/battle/effects/buffs/BAttackedG.h"
#include "game/battle/effects/buffs/BDeath.h"
#include "game/battle/effects/buffs/BMsp.h"
#include "game/battle/effects/buffs/BNoMatch.h"
#include "game/battle/effects/buffs/BRoll.h"
#include "game/battle/effects/buffs/BTAddSpeed.h"
#include "game/battle/effects/buffs/BTarget.h"
#include "game/battle/effects/buffs/BThrow.h"
#include "game/battle/effects/buffs/BUAddBlood.h"
#include "game/battle/effects/buffs/BUAddSpeed.h"
#include "game/battle/effects/buffs/FlyKickBuff.h"
#include "game/battle/effects/buffs/GroundSpike.h"
#include "game/battle/effects/buffs/HitAddSpeed.h"
#include "game/battle/effects/buffs/HookHit.h"
#include "game/battle/effects/buffs/LightingBall.h"
#include "game/battle/effects/buffs/Magnet.h"
#include "game/battle/effects/buffs/MoveBuff.h"
#include "game/battle/effects/buffs/ParryBuff.h"
#include "game/battle/effects/buffs/RotateHit.h"

namespace {

// Gives each constructor the same signature, so that plain function pointers can fill the table.
// The position in the table is what counts: entry 16, the first of the fifth row, must build the
// class that carries number 16. The table's size follows BUFF_THROW, so a number added after it
// needs a larger size and its own entry.
template <class T>
BuffBase* makeBuff() {
    return new T();
}

// Indexed by type number. Number 12 builds HitAddSpeed (BHAddSpeed shares the
// number but has no behaviour); the reserved numbers build their inert classes.
const std::array<BuffBase* (*)(), BUFF_THROW + 1> BUFF_MAKERS = {
    makeBuff<BuffBase>,      makeBuff<MoveBuff>,      makeBuff<AttackBuff>,  makeBuff<Magnet>,
    makeBuff<GroundSpike>,   makeBuff<LightingBall>,  makeBuff<RotateHit>,   makeBuff<HookHit>,
    makeBuff<AirUp>,         makeBuff<BNoMatch>,      makeBuff<BTAddSpeed>,  makeBuff<BUAddSpeed>,
    makeBuff<HitAddSpeed>,   makeBuff<BUAddBlood>,    makeBuff<BTarget>,     makeBuff<BMsp>,
    makeBuff<BAttackedBack>, makeBuff<BAttackedDown>, makeBuff<BAttackedG>,  makeBuff<BDeath>,
    makeBuff<BRoll>,         makeBuff<ParryBuff>,     makeBuff<FlyKickBuff>, makeBuff<BThrow>,
};

}  // namespace

BuffBase* BuffFactory::make(int type) {
    if (type >= 0 && type < static_cast<int>(BUFF_MAKERS.size())) {
        BuffBase* buff = BUFF_MAKERS[static_cast<std::size_t>(type)]();
        // A mismatch is only logged and the object is still returned, carrying its own number.
        if (buff->getType() != type)
            engine::log("buff: class for number %d carries number %d", type, buff->getType());
        return buff;
    }
    engine::log("buff: unknown buff number %d, using a plain buff (number 0)", type);
    return new BuffBase();
}
