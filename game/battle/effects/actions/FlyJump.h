#pragma once

#include "game/battle/effects/actions/UseBase.h"

// Reserved number: never bound to a slot; use() refuses and does nothing.
class FlyJump : public UseBase {
public:
    explicit FlyJump(PlayerBase* owner);
    int use() override;
};
