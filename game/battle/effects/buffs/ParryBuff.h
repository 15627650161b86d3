#pragma once

#include "game/battle/effects/buffs/BuffBase.h"

// Parry stance: attacks against the owner are countered.
class ParryBuff : public BuffBase {
public:
    ParryBuff();
};
