/*
 * Shows one 60-pixel piece of the terrain sheet, cut at x 60, as a static decoration.
 */
#include "game/battle/effects/items/NoMatch.h"

NoMatch* NoMatch::create() {
    return createElement<NoMatch>();
}

bool NoMatch::init() {
    type = ELEM_NO_MATCH;
    showTerrain(60);
    return true;
}
