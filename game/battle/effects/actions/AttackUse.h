#pragma once

#include "game/battle/effects/actions/UseBase.h"

// One punch; a press after the running punch's hit moment queues the next one.
class AttackUse : public UseBase {
public:
    explicit AttackUse(PlayerBase* owner);
    int use() override;
};
