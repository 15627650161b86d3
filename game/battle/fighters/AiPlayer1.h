#pragma once

#include "game/battle/fighters/AiPlayer.h"

// The computer fighter of multi battles: an AiPlayer that also retreats from
// stronger targets when its health is low.
class AiPlayer1 : public AiPlayer {
public:
    static AiPlayer1* create();

    bool init() override;
    void step3(float dt) override;

protected:
    friend class PlayerBase;
    AiPlayer1() = default;
};
