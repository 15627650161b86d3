#pragma once

#include <vector>

#include "game/battle/effects/buffs/BuffBase.h"

// Flying kick: for at most 0.4 s the owner dashes along its move direction at
// four times its speed; the first enemy in its kick area that accepts the hit
// ends the kick.
class FlyKickBuff : public BuffBase {
public:
    FlyKickBuff();
    void reset(PlayerBase* owner) override;
    int run(float dt) override;
    std::vector<float> progress() const override { return {elapsed}; }
    void cleanup() override;

private:
    // True when an enemy accepted the kick.
    bool kick();

    float elapsed = 0;
};
