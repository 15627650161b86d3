#pragma once

#include "game/battle/effects/actions/UseBase.h"

// Throw of a carried bomb; the bomb leaves the prop slot when the wind-up releases it.
class ThrowBomb : public UseBase {
public:
    explicit ThrowBomb(PlayerBase* owner);
    int use() override;
};
