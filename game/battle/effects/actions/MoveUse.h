#pragma once

#include "game/battle/effects/actions/UseBase.h"

// One step of walking as a buff (the fighters' own walking does not use it).
class MoveUse : public UseBase {
public:
    explicit MoveUse(PlayerBase* owner);
    int use() override;
};
