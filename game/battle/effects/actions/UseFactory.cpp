#include "game/battle/effects/actions/UseFactory.h"

#include <cstddef>

#include "game/battle/effects/actions/AttackUse.h"
#include "game/battle/effects/actions/FlyKick.h"
#include "game/battle/effects/actions/MoveUse.h"
#include "game/battle/effects/actions/ParryUse.h"
#include "game/battle/effects/actions/RollUse.h"
#include "game/battle/effects/actions/ThrowBomb.h"
#include "game/battle/effects/actions/ThrowHammer.h"
#include "game/battle/effects/actions/UseDrumstick.h"

namespace {

template <class T>
std::unique_ptr<UseBase> makeUse(PlayerBase* owner) {
    return std::make_unique<T>(owner);
}

using UseMaker = std::unique_ptr<UseBase> (*)(PlayerBase*);
struct KindMaker {
    int kind;
    UseMaker make;
};

// These are slot kinds, not UseType numbers: kind 9 makes a FlyKick, whose type is USE_FLY_KICK,
// 6.
const KindMaker SKILL_ACTIONS[] = {
    {9, makeUse<FlyKick>},
    {10, makeUse<ParryUse>},
};

const KindMaker PROP_ACTIONS[] = {
    {1, makeUse<UseDrumstick>},
    {2, makeUse<ThrowHammer>},
    {3, makeUse<ThrowBomb>},
};

template <std::size_t N>
std::unique_ptr<UseBase> makeKind(const KindMaker (&table)[N], int kind, PlayerBase* owner) {
    for (const KindMaker& row : table)
        if (row.kind == kind) return row.make(owner);
    return nullptr;
}

}  // namespace

std::unique_ptr<UseBase> UseFactory::makeMove(PlayerBase* owner) {
    return makeUse<MoveUse>(owner);
}

std::unique_ptr<UseBase> UseFactory::makeAttack(PlayerBase* owner) {
    return makeUse<AttackUse>(owner);
}

std::unique_ptr<UseBase> UseFactory::makeRoll(PlayerBase* owner) {
    return makeUse<RollUse>(owner);
}

std::unique_ptr<UseBase> UseFactory::makeSkill(int kind, PlayerBase* owner) {
    return makeKind(SKILL_ACTIONS, kind, owner);
}

std::unique_ptr<UseBase> UseFactory::makeProp(int kind, PlayerBase* owner) {
    return makeKind(PROP_ACTIONS, kind, owner);
}
