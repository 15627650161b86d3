#pragma once

#include "game/battle/effects/actions/UseBase.h"

// Throw of a carried hammer; the hammer leaves the prop slot when the wind-up releases it.
class ThrowHammer : public UseBase {
public:
    explicit ThrowHammer(PlayerBase* owner);
    int use() override;
};
