#pragma once

#include "game/battle/effects/items/ElementBase.h"

// Inert decoration: drawn in its cell, never stepped, picked up or collided with.
class Wine : public ElementBase {
public:
    static Wine* create();
    bool init() override;

protected:
    friend class ElementBase;
    Wine() = default;
};
