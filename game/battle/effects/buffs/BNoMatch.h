#pragma once

#include "game/battle/effects/buffs/BuffBase.h"

// Timed invulnerability after getting up or reviving.
// Creators always use the overload with the argument.
class BNoMatch : public BuffBase {
public:
    BNoMatch();
    using BuffBase::reset;
    virtual void reset(PlayerBase* owner, float duration);
};
