#pragma once

#include <vector>

#include "game/battle/effects/buffs/BuffBase.h"

// Knock-back: the owner slides against its facing direction (away from the
// enemy it faces, whichever side the blow came from) for 0.69 / factor s.
// Creators always use the overload with the factor: 3 after a first punch,
// 2 otherwise.
class BAttackedBack : public BuffBase {
public:
    BAttackedBack();
    using BuffBase::reset;
    virtual void reset(PlayerBase* owner, int factor);
    int run(float dt) override;
    std::vector<float> progress() const override { return {elapsed, speedFactor}; }
    void cleanup() override;

    float getSpeedFactor() const { return speedFactor; }
    float getElapsed() const { return elapsed; }

private:
    float elapsed = 0;
    float speedFactor = 0;
};
