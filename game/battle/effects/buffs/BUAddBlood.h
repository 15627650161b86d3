#pragma once

#include <vector>

#include "game/battle/effects/buffs/BuffBase.h"

// Heal over time: 12 % of the health limit every full second for 6 s.
class BUAddBlood : public BuffBase {
public:
    BUAddBlood();
    int run(float dt) override;
    std::vector<float> progress() const override { return {elapsed, tickTimer}; }
    void reset(PlayerBase* owner) override;
    void cleanup() override;

private:
    float elapsed = 0;
    float tickTimer = 0;
};
