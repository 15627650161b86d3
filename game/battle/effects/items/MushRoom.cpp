#include "game/battle/effects/items/MushRoom.h"

#include <cstdlib>

#include "game/battle/arena/GameLayer.h"

namespace {
// Whole-pixel random range, one cell in from the left and bottom edges.
constexpr long SPREAD_X = 3720;
constexpr long SPREAD_Y = 2760;
constexpr float MARGIN = 60;
}  // namespace

MushRoom* MushRoom::create() {
    return createElement<MushRoom>();
}

bool MushRoom::init() {
    type = ELEM_MUSHROOM;
    setSpriteFrame("small_tili.png");
    setScale(0.75f);
    resetPosition();
    return true;
}

void MushRoom::resetPosition() {
    attractedBy = nullptr;
    float x = MARGIN + float(lrand48() % SPREAD_X);
    float y = MARGIN + float(lrand48() % SPREAD_Y);
    setPosition(x, y);
    if (GameLayer* arena = GameLayer::_instance) {
        arena->pickupCells[int(y / CELL_SIZE)][int(x / CELL_SIZE)].push_back(this);
    }
}
