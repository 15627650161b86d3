/*
 * Creates the hammer element and sets it up as a prop through the shared helpers.
 */
#include "game/battle/effects/Hammer.h"

Hammer* Hammer::create() {
    return createElement<Hammer>();
}

bool Hammer::init() {
    return initProp(ELEM_HAMMER, "chuizi.png");
}
