#pragma once

#include "game/battle/effects/actions/UseBase.h"

// Flying kick, the skill action of "Brutal Charge"; costs 60 mana.
class FlyKick : public UseBase {
public:
    explicit FlyKick(PlayerBase* owner);
    int use() override;
};
