/*
 * Sets up a grass patch, slightly shrunk and anchored at 0.4 of its height.
 */
#include "game/battle/effects/items/Grass.h"

Grass* Grass::create() {
    return createElement<Grass>();
}

bool Grass::init() {
    type = ELEM_GRASS;
    setSpriteFrame("caocong.png");
    setAnchorPoint(engine::Vec2(0.5f, 0.4f));
    setScale(0.83f);
    return true;
}
