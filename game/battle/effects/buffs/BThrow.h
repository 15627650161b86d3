#pragma once

#include <vector>

#include "game/battle/effects/buffs/BuffBase.h"

// Wind-up of a prop throw; after 0.28 s releases the carried hammer or bomb.
class BThrow : public BuffBase {
public:
    BThrow();
    int run(float dt) override;
    std::vector<float> progress() const override { return {elapsed}; }
    void reset(PlayerBase* owner) override;
    void cleanup() override;

private:
    void release();

    float elapsed = 0;
};
