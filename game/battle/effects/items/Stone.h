#pragma once

#include "game/battle/effects/items/ElementBase.h"

// The only obstacle: a fighter that ends its move in a stone cell is put back.
class Stone : public ElementBase {
public:
    static Stone* create();
    bool init() override;

protected:
    friend class ElementBase;
    Stone() = default;
};
