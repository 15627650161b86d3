#include "game/battle/effects/buffs/BuffFactory.h"

#include <array>

#include "game/battle/effects/buffs/AttackBuff.h"
#include "game/battle/effects/buffs/BAttackedBack.h"
#include "game/battle/effects/buffs/BAttackedDown.h"
#include "game/battle/effects/buffs/BAttackedG.h"
#include "game/battle/effects/buffs/BDeath.h"
#include "game/battle/effects/buffs/BMsp.h"
#include "game/battle/effects/buffs/BNoMatch.h"
#include "game/battle/effects/buffs/BRoll.h"
#include "game/battle/effects/buffs/BTarget.h"
#include "game/battle/effects/buffs/BThrow.h"
#include "game/battle/effects/buffs/BUAddBlood.h"
#include "game/battle/effects/buffs/FlyKickBuff.h"
#include "game/battle/effects/buffs/HitAddSpeed.h"
#include "game/battle/effects/buffs/Magnet.h"
#include "game/battle/effects/buffs/MoveBuff.h"
#include "game/battle/effects/buffs/ParryBuff.h"
#include "game/battle/effects/buffs/RotateHit.h"

namespace {

template <class T>
std::unique_ptr<BuffBase> makeBuff() {
    return std::make_unique<T>();
}

// Indexed by type number; null where the number has no class the factory
// builds. Number 12 is HitAddSpeed (BHAddSpeed shares the number but is never
// built); the reserved numbers 4, 5, 7, 8, 10 and 11 keep their inert classes
// for the record, and produce a plain buff like any unknown number.
const std::array<std::unique_ptr<BuffBase> (*)(), BUFF_THROW + 1> BUFF_MAKERS = {
    nullptr,
    makeBuff<MoveBuff>,
    makeBuff<AttackBuff>,
    makeBuff<Magnet>,
    nullptr,
    nullptr,
    makeBuff<RotateHit>,
    nullptr,
    nullptr,
    makeBuff<BNoMatch>,
    nullptr,
    nullptr,
    makeBuff<HitAddSpeed>,
    makeBuff<BUAddBlood>,
    makeBuff<BTarget>,
    makeBuff<BMsp>,
    makeBuff<BAttackedBack>,
    makeBuff<BAttackedDown>,
    makeBuff<BAttackedG>,
    makeBuff<BDeath>,
    makeBuff<BRoll>,
    makeBuff<ParryBuff>,
    makeBuff<FlyKickBuff>,
    makeBuff<BThrow>,
};

}  // namespace

std::unique_ptr<BuffBase> BuffFactory::make(int type) {
    if (type >= 0 && type < static_cast<int>(BUFF_MAKERS.size())) {
        if (auto maker = BUFF_MAKERS[static_cast<std::size_t>(type)]) return maker();
    }
    return std::make_unique<BuffBase>();
}
