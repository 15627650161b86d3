#pragma once

#include "game/battle/effects/actions/UseBase.h"

// Reserved number: never bound to a slot; use() reports a start and does nothing.
class ThrowDrumstick : public UseBase {
public:
    explicit ThrowDrumstick(PlayerBase* owner);
    int use() override;
};
