/*
 * Shows one 60-pixel piece of the terrain sheet, cut at x 300, as a static decoration.
 */
#include "game/battle/effects/items/Box.h"

Box* Box::create() {
    return createElement<Box>();
}

bool Box::init() {
    type = ELEM_BOX;
    showTerrain(300);
    return true;
}
