/*
 * Sets up a stone with one of two looks, picked at random when it is created.
 */
#include "game/battle/effects/items/Stone.h"

#include <cstdlib>

Stone* Stone::create() {
    return createElement<Stone>();
}

bool Stone::init() {
    type = ELEM_STONE;
    setSpriteFrame(lrand48() % 2 == 0 ? "zudang1.png" : "zudang2.png");
    setScale(0.7f);
    setAnchorPoint(engine::Vec2(0.5f, 0.42f));
    return true;
}
