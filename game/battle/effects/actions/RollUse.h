#pragma once

#include "game/battle/effects/actions/UseBase.h"

// Dodge roll; costs 40 mana.
class RollUse : public UseBase {
public:
    explicit RollUse(PlayerBase* owner);
    int use() override;
};
