#pragma once

#include "game/battle/effects/buffs/BuffBase.h"

// Dying: the owner falls back and, when it ends, onPlayerDie() runs.
class BDeath : public BuffBase {
public:
    BDeath();
};
