#pragma once

#include <vector>

#include "game/battle/effects/buffs/BuffBase.h"

// Permanent: grants the owner's truncated mana rate once per full second.
class BMsp : public BuffBase {
public:
    BMsp() : BuffBase(BUFF_MP_REGEN) {}
    int run(float dt) override;
    std::vector<float> progress() const override { return {timer}; }
    void reset(PlayerBase* owner) override;

    float timer = 0;
};
