#pragma once

#include "game/battle/effects/items/ElementBase.h"

// Inert decoration: drawn in its cell, never stepped, picked up or collided with.
class Bubble : public ElementBase {
public:
    static Bubble* create();
    bool init() override;

protected:
    friend class ElementBase;
    Bubble() = default;
};
