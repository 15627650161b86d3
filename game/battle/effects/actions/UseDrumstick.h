#pragma once

#include "game/battle/effects/actions/UseBase.h"

// Eats the carried drumstick: a heal over time, then the prop slot is emptied,
// which destroys this action. use() touches nothing of itself after that.
class UseDrumstick : public UseBase {
public:
    explicit UseDrumstick(PlayerBase* owner);
    int use() override;
};
