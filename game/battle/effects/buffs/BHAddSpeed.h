#pragma once

#include "game/battle/effects/buffs/BuffBase.h"

// Inert twin of HitAddSpeed (same number); the arena never builds it and it finishes at its first
// run.
class BHAddSpeed : public BuffBase {
public:
    BHAddSpeed();
};
