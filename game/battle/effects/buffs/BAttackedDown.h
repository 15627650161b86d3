#pragma once

#include <vector>

#include "game/battle/effects/buffs/BuffBase.h"

// Knock-down: the owner falls, slides back for the first 8/15 s, lies until
// 1.6 s and then gets 1.2 s of invulnerability.
class BAttackedDown : public BuffBase {
public:
    static constexpr float SECONDS = 1.6f;
    static constexpr double SLIDE_SECONDS = 0.5333;
    static constexpr float GET_UP_INVULNERABLE = 1.2f;

    BAttackedDown();
    void reset(PlayerBase* owner) override;
    int run(float dt) override;
    std::vector<float> progress() const override { return {elapsed}; }
    void cleanup() override;

    float getElapsed() const { return elapsed; }

private:
    float elapsed = 0;
};
