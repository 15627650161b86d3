#pragma once

#include "engine/base/Geometry.h"
#include "game/battle/effects/buffs/BuffBase.h"

// Shove by an ally's punch along the given direction.
// Creators always use the overload with the argument.
class BAttackedG : public BuffBase {
public:
    BAttackedG();
    using BuffBase::reset;
    virtual void reset(PlayerBase* owner, engine::Vec2 pushDir);
};
