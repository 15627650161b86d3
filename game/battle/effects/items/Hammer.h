#pragma once

#include "game/battle/effects/items/Drumstick.h"

// The hammer prop on the map (prop 2); looks and behaves like a drumstick.
class Hammer : public Drumstick {
public:
    static Hammer* create();
    bool init() override;

protected:
    friend class ElementBase;
    Hammer() = default;
};
