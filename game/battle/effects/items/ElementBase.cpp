/*
 * Supplies the defaults that elements override, plus the grid conversion, terrain look and pickup
 * flight that subclasses share. Positions are in pixels; setIndex() and getIndex() translate from
 * and to cells.
 */
#include "game/battle/effects/items/ElementBase.h"

#include "game/app/RotateCache.h"
#include "game/battle/arena/GameLayer.h"
#include "game/battle/fighters/PlayerBase.h"

ElementBase* ElementBase::create() {
    return createElement<ElementBase>();
}

bool ElementBase::init() {
    type = ELEM_NONE;
    return true;
}

int ElementBase::step(float) {
    return 0;
}

void ElementBase::setIndex(int col, int row) {
    // Cell (2, 0) gives (150, 30): 2 * 60 + 30 and 0 * 60 + 30.
    setPosition(float(col * CELL_SIZE + CELL_SIZE / 2), float(row * CELL_SIZE + CELL_SIZE / 2));
}

engine::Vec2 ElementBase::getIndex() const {
    engine::Vec2 p = getPosition();
    // Any point inside a cell maps back to it: (179, 59) gives (2, 0).
    return {float(int(p.x / CELL_SIZE)), float(int(p.y / CELL_SIZE))};
}

int ElementBase::control(int, EventArgs*) {
    return 0;
}

void ElementBase::start() {}

void ElementBase::end() {}

void ElementBase::showTerrain(float left) {
    setTexture("tiled/terrain.png");
    setTextureRect(engine::Rect(left, 0, CELL_SIZE, CELL_SIZE));
}

bool ElementBase::flyTowards(engine::Node* node, const PlayerBase* fighter, float pixels) {
    engine::Vec2 from = node->getPosition();
    // Recomputed on each call, so the path bends after a moving fighter; the step is not shortened
    // near the target.
    engine::Vec2 dir = RotateCache::GetInstance()->DirNormalize(fighter->getPosition() - from);
    engine::Vec2 to = from + dir * pixels;
    node->setPosition(to);
    return fighter->getBodyRect().containsPoint(to);
}
