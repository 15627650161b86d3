#pragma once

#include "game/battle/effects/items/ElementBase.h"

class PlayerBase;

// A small growth pickup. The arena makes 1024 of them once; an eaten mushroom
// is never destroyed but moved to a new random place at once.
class MushRoom : public ElementBase {
public:
    static MushRoom* create();

    bool init() override;
    // Forgets the fighter, moves to a random point of [60, 3779] x [60, 2819]
    // and files itself in the arena's pickupCells for that cell.
    void resetPosition();

    PlayerBase* getAttractedBy() const { return attractedBy; }

protected:
    friend class ElementBase;
    MushRoom() = default;

    PlayerBase* attractedBy = nullptr;
};
