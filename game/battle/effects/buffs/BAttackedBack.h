#pragma once

#include "game/battle/effects/buffs/BuffBase.h"

// Knock-back: pushes the owner against its facing direction; the factor shortens it.
// Creators always use the overload with the argument.
class BAttackedBack : public BuffBase {
public:
    BAttackedBack();
    using BuffBase::reset;
    virtual void reset(PlayerBase* owner, int factor);
};
