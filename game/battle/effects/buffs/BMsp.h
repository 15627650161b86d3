#pragma once

#include "game/battle/effects/buffs/BuffBase.h"

// Permanent: grants the owner's truncated mana rate once per full second.
class BMsp : public BuffBase {
public:
    BMsp() : BuffBase(BUFF_MP_REGEN) {}
    int run(float dt) override;
    void reset(PlayerBase* owner) override;

    float timer = 0;
};
