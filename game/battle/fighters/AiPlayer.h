#pragma once

#include "game/battle/fighters/PlayerBase.h"

// A computer fighter. Its third step is a timer-driven decision routine; in a
// multi battle it hits three times as hard.
class AiPlayer : public PlayerBase {
public:
    static AiPlayer* create();

    bool init() override;
    void step3(float dt) override;
    void setAtt(float v) override;

    float distTime = 0;
    int distLevel = 10;
    float dirTime = 0;
    bool foundGem = false;
    bool fleeing = false;
    float fleeTime = 0;
    float attackTime = 0;
    float rollTime = 0;
    float skillTime = 0;
    float propTime = 0;
    bool retreat = false;
    float retreatTime = 0;

protected:
    friend class PlayerBase;
    AiPlayer() = default;
};
