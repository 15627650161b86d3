#pragma once

#include <vector>

#include "game/battle/effects/buffs/BuffBase.h"

// Parry stance for at most 1.8 s. It ends early when the parry has answered
// something (a counter or a deflection clears the owner's `parrying`).
class ParryBuff : public BuffBase {
public:
    ParryBuff();
    void reset(PlayerBase* owner) override;
    int run(float dt) override;
    std::vector<float> progress() const override { return {elapsed}; }
    void cleanup() override;

private:
    float elapsed = 0;
};
