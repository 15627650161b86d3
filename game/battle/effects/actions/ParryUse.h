#pragma once

#include "game/battle/effects/actions/UseBase.h"

// Parry stance, the skill action of "Shield"; costs 65 mana.
class ParryUse : public UseBase {
public:
    explicit ParryUse(PlayerBase* owner);
    int use() override;
};
