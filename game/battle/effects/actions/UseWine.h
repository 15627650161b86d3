#pragma once

#include "game/battle/effects/actions/UseBase.h"

// Reserved number: never bound to a slot; use() reports a start and does nothing.
class UseWine : public UseBase {
public:
    explicit UseWine(PlayerBase* owner);
    int use() override;
};
