#pragma once

#include <vector>

#include "game/battle/effects/buffs/BuffBase.h"

// Timed invulnerability after getting up (1.2 s) or reviving (2.0 s); the
// owner blinks while it lasts.
// Creators always use the overload with the duration.
class BNoMatch : public BuffBase {
public:
    BNoMatch();
    using BuffBase::reset;
    virtual void reset(PlayerBase* owner, float duration);
    int run(float dt) override;
    std::vector<float> progress() const override { return {elapsed, duration}; }
    void cleanup() override;

    float getDuration() const { return duration; }
    float getElapsed() const { return elapsed; }

private:
    float duration = 0;
    float elapsed = 0;
};
