#pragma once

#include "game/battle/effects/buffs/BuffBase.h"

// Speed boost after landing a hit.
class HitAddSpeed : public BuffBase {
public:
    HitAddSpeed();
};
