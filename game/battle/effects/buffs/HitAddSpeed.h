#pragma once

#include <vector>

#include "game/battle/effects/buffs/BuffBase.h"

// Speed boost of the "Speed Boost" skill: lasts 2 s after the last landed hit.
class HitAddSpeed : public BuffBase {
public:
    HitAddSpeed();
    void reset(PlayerBase* owner) override;
    int run(float dt) override;
    std::vector<float> progress() const override { return {elapsed}; }
    void cleanup() override;
    // Another landed hit: the 2 s start again.
    void refresh() { elapsed = 0; }

    // The landed-hit rule: refreshes the owner's running boost, or attaches one.
    static void onHitLanded(PlayerBase* owner);

private:
    float elapsed = 0;
};
