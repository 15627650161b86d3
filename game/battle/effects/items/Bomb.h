#pragma once

#include "game/battle/effects/items/Drumstick.h"

// The bomb prop on the map (prop 3); looks and behaves like a drumstick.
class Bomb : public Drumstick {
public:
    static Bomb* create();
    bool init() override;

protected:
    friend class ElementBase;
    Bomb() = default;
};
