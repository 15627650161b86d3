/*
 * Turns the drumstick's shared setup into a hammer prop with its own type and icon.
 */
#include "game/battle/effects/items/Hammer.h"

Hammer* Hammer::create() {
    return createElement<Hammer>();
}

bool Hammer::init() {
    return initProp(ELEM_HAMMER, "chuizi.png");
}
