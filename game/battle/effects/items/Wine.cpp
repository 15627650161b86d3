/*
 * Shows one 60-pixel piece of the terrain sheet, cut at x 240, as a static decoration.
 */
#include "game/battle/effects/items/Wine.h"

Wine* Wine::create() {
    return createElement<Wine>();
}

bool Wine::init() {
    type = ELEM_WINE;
    showTerrain(240);
    return true;
}
