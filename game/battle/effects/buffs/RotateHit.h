#pragma once

#include <vector>

#include "game/battle/effects/buffs/BuffBase.h"

// Spin attack started by landing a hit: three passes over the spin area at
// 0.56 s, 1.12 s and the frame after, then it ends at 1.88 s. A parrying
// enemy answers a pass with a counter; one the spinner accepts ends that pass.
class RotateHit : public BuffBase {
public:
    RotateHit();
    void reset(PlayerBase* owner) override;
    int run(float dt) override;
    std::vector<float> progress() const override {
        return {elapsed, float(hit1Done), float(hit2Done), float(hit3Done)};
    }
    void cleanup() override;
    void hitPlayer();

private:
    float elapsed = 0;
    bool hit1Done = false;
    bool hit2Done = false;
    bool hit3Done = false;
};
