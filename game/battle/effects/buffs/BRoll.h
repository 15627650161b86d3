#pragma once

#include <vector>

#include "game/battle/effects/buffs/BuffBase.h"

// Dodge roll: 0.3 s of fast movement along the move direction.
class BRoll : public BuffBase {
public:
    BRoll();
    int run(float dt) override;
    std::vector<float> progress() const override { return {elapsed}; }
    void reset(PlayerBase* owner) override;
    void cleanup() override;

private:
    float elapsed = 0;
};
