#pragma once

#include "game/battle/effects/buffs/BuffBase.h"

// Spin attack started by landing a hit.
class RotateHit : public BuffBase {
public:
    RotateHit();
};
