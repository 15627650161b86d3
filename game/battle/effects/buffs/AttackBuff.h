#pragma once

#include <vector>

#include "game/battle/effects/buffs/BuffBase.h"

class PlayerBase;

// One punch of the three-punch chain. Waits while an earlier punch plays,
// then plays the punch of the owner's chain index, hits at hitTime and ends
// at endTime. Its cleanup advances or resets the chain.
class AttackBuff : public BuffBase {
public:
    AttackBuff();
    int run(float dt) override;
    std::vector<float> progress() const override {
        return {elapsed, hitTime, endTime, float(started), float(hitDone), float(hitLanded)};
    }
    void reset(PlayerBase* owner) override;
    void cleanup() override;

    // True when a punch of the owner is waiting with nothing playing before
    // it, so that it starts at the owner's next buff walk.
    static bool startsAtNextWalk(const PlayerBase& owner);

    // Read by the owner's gates.
    bool isStarted() const { return started; }
    bool isPastHit() const { return hitDone; }
    bool isHitLanded() const { return hitLanded; }

private:
    void start();
    void hit();
    bool strike(PlayerBase* other);
    void aim();

    float elapsed = 0;
    bool started = false;
    bool hitDone = false;
    bool hitLanded = false;
    float hitTime = 0;
    float endTime = 0;
};
