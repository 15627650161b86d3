#pragma once

#include "game/battle/effects/buffs/BuffBase.h"

// Reserved number with no behaviour: keeps the base reset and cleanup and finishes at its first
// run.
class HookHit : public BuffBase {
public:
    HookHit();
};
