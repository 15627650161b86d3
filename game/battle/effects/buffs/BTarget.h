#pragma once

#include <vector>

#include "game/battle/effects/buffs/BuffBase.h"

// Permanent: every 0.41 s picks the nearest living enemy within 480 px, turns
// the owner (and both body halves) towards it and stores it as the target.
// For the hero the same scan hides enemies farther than 480 px.
class BTarget : public BuffBase {
public:
    BTarget() : BuffBase(BUFF_TARGET) {}
    int run(float dt) override;
    std::vector<float> progress() const override { return {timer}; }
    void reset(PlayerBase* owner) override;
    // hasTarget, but never while the owner's target index is outside the
    // fighter table (revive sets it to -1 while a dead owner kept the flag).
    bool holdsTarget() const;

    bool hasTarget = false;
    float timer = 0;

private:
    void scan();
    void faceTarget(const PlayerBase* target);
};
