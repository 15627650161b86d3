#pragma once

#include "game/battle/effects/items/ElementBase.h"

// Cover: the hero sees grass near it translucent and is drawn translucent inside it.
class Grass : public ElementBase {
public:
    static Grass* create();
    bool init() override;

protected:
    friend class ElementBase;
    Grass() = default;
};
