#pragma once

#include "game/battle/fighters/AiBrain.h"
#include "game/battle/fighters/PlayerBase.h"

// A computer fighter: its third step is the decision routine of AiBrain,
// acting on the fighter itself. In a multi battle it hits three times as hard.
class AiPlayer : public PlayerBase, public AiBrain {
public:
    static AiPlayer* create();

    bool init() override;
    void step3(float dt) override;
    void setAtt(float v) override;

protected:
    friend class PlayerBase;
    AiPlayer() = default;

private:
    class DirectControls;
};
