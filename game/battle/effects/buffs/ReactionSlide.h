#pragma once

class PlayerBase;

// The slide of the hit reactions: 4 x 1.6 = 6.4 px a frame against the
// fighter's facing direction, so a fighter that faces no one yet (zero
// facing) stays put. A living fighter's second step then keeps it in the
// arena and out of stones.
class ReactionSlide {
public:
    static void backAway(PlayerBase& f);
    // What the second step does, for a dead fighter whose second step does
    // not run: clamp to the arena bounds, and back to where the frame started
    // (lastPos) from a stone cell.
    static void holdInArena(PlayerBase& f);
};
