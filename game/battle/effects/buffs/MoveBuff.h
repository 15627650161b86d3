#pragma once

#include "game/battle/effects/buffs/BuffBase.h"

// One frame of walking along the owner's move direction, turning both body
// halves to the walking animation of that direction.
class MoveBuff : public BuffBase {
public:
    MoveBuff();
    int run(float dt) override;
};
