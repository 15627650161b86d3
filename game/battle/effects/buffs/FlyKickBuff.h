#pragma once

#include "game/battle/effects/buffs/BuffBase.h"

// Flying kick: a dash that hits the fighters on its way.
class FlyKickBuff : public BuffBase {
public:
    FlyKickBuff();
};
