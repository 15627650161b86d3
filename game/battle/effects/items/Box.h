#pragma once

#include "game/battle/effects/items/ElementBase.h"

// Inert decoration: drawn in its cell, never stepped, picked up or collided with.
class Box : public ElementBase {
public:
    static Box* create();
    bool init() override;

protected:
    friend class ElementBase;
    Box() = default;
};
