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
    // Remembers the fighter it now flies to (mushrooms and gems).
    void onAttract(PlayerBase* fighter) { attractedBy = fighter; }
    // Attracted: flies 28 pixels a frame to the fighter; on reaching its body
    // the fighter grows by 1, 2 or 3 (70 / 20 / 10 %), the mushroom reappears
    // elsewhere at once and the result is 1.
    int step(float dt) override;

    PlayerBase* getAttractedBy() const { return attractedBy; }

protected:
    friend class ElementBase;
    MushRoom() = default;
    // Sends CMD_GROW with "cnt" = n; the fighter's answer does not matter.
    static void feed(PlayerBase* fighter, int n);

    PlayerBase* attractedBy = nullptr;
};
