#pragma once

#include "game/battle/effects/buffs/BuffBase.h"

// Knock-down: the owner falls, slides back, then gets a short invulnerability.
class BAttackedDown : public BuffBase {
public:
    BAttackedDown();
};
