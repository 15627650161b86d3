#pragma once

#include "game/battle/effects/actions/UseBase.h"

// Reserved number: never bound to a slot; use() refuses and does nothing.
class ThrowBubble : public UseBase {
public:
    explicit ThrowBubble(PlayerBase* owner);
    int use() override;
};
