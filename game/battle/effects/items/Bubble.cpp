/*
 * Shows one 60-pixel piece of the terrain sheet, cut at x 420, as a static decoration.
 */
#include "game/battle/effects/items/Bubble.h"

Bubble* Bubble::create() {
    return createElement<Bubble>();
}

bool Bubble::init() {
    type = ELEM_BUBBLE;
    showTerrain(420);
    return true;
}
