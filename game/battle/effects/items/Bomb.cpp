/*
 * Turns the drumstick's shared setup into a bomb prop with its own type and icon.
 */
#include "game/battle/effects/items/Bomb.h"

Bomb* Bomb::create() {
    return createElement<Bomb>();
}

bool Bomb::init() {
    return initProp(ELEM_BOMB, "bomb.png");
}
