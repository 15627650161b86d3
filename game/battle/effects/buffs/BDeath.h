#pragma once

#include <vector>

#include "game/battle/effects/buffs/BuffBase.h"

// Dying: the owner falls back for the first 0.625 s and lies until 2.5 s;
// then its onPlayerDie() runs, exactly once. The slide keeps to the arena and
// out of stones, as a living fighter's second step would.
class BDeath : public BuffBase {
public:
    static constexpr double SECONDS = 2.5;
    static constexpr double SLIDE_SECONDS = 0.625;

    BDeath();
    void reset(PlayerBase* owner) override;
    int run(float dt) override;
    std::vector<float> progress() const override { return {elapsed}; }
    void cleanup() override;

    float getElapsed() const { return elapsed; }

private:
    float elapsed = 0;
};
