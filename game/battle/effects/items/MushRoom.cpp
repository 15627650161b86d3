/*
 * Keeps a growth pickup in circulation: it waits in a cell, flies to the fighter named by
 * onAttract(), feeds it and is placed anew. resetPosition() serves both the first placement and
 * each reappearance, and files the mushroom under the cell it lands in.
 */
#include "game/battle/effects/items/MushRoom.h"

#include <cstdlib>

#include "game/app/EventArgs.h"
#include "game/battle/arena/GameLayer.h"
#include "game/battle/fighters/PlayerBase.h"
#include "game/battle/fighters/PlayerCommand.h"

namespace {
// Whole-pixel random range, one cell in from the left and bottom edges.
constexpr long SPREAD_X = 3720;
constexpr long SPREAD_Y = 2760;
constexpr float MARGIN = 60;
constexpr float FLIGHT_PIXELS = 28;

// Weight of one mushroom from a draw of 0..9.
int growthOfDraw(long r) {
    // Draws 0 to 6 weigh 1, 7 and 8 weigh 2, and 9 weighs 3, an average of 1.4.
    if (r == 9) return 3;
    if (r >= 7) return 2;
    return 1;
}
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
    // The random range covers columns 1 to 62 and rows 1 to 46; without an arena the mushroom is
    // placed but not filed.
    if (GameLayer* arena = GameLayer::_instance) {
        arena->pickupCells[int(y / CELL_SIZE)][int(x / CELL_SIZE)].push_back(this);
    }
}

int MushRoom::step(float) {
    if (!attractedBy) return 0;
    if (!flyTowards(this, attractedBy, FLIGHT_PIXELS)) return 0;
    PlayerBase* eater = attractedBy;
    feed(eater, growthOfDraw(lrand48() % 10));
    resetPosition();
    return 1;
}

void MushRoom::feed(PlayerBase* fighter, int n) {
    EventArgs args;
    args.setInt("cnt", n);
    fighter->control(CMD_GROW, &args);
}
