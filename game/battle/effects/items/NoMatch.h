#pragma once

#include "game/battle/effects/items/ElementBase.h"

// Inert decoration: drawn in its cell, never stepped, picked up or collided with.
class NoMatch : public ElementBase {
public:
    static NoMatch* create();
    bool init() override;

protected:
    friend class ElementBase;
    NoMatch() = default;
};
