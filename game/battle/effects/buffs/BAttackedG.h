#pragma once

#include <vector>

#include "engine/base/Geometry.h"
#include "game/battle/effects/buffs/BuffBase.h"

// Shove by an ally's punch: 8 px a frame along the puncher's attack direction
// for 0.3 s. No animation.
// Creators always use the overload with the direction.
class BAttackedG : public BuffBase {
public:
    BAttackedG();
    using BuffBase::reset;
    virtual void reset(PlayerBase* owner, engine::Vec2 pushDir);
    int run(float dt) override;
    std::vector<float> progress() const override { return {elapsed}; }
    void cleanup() override;

    engine::Vec2 getPushDir() const { return pushDir; }

private:
    engine::Vec2 pushDir;
    float elapsed = 0;
};
