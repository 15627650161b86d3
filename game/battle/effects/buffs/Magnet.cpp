/*
 * Collects what lies on the map around the owner. run() triggers scan() at intervals; scan() turns
 * the attraction rectangle into a block of cells and calls attack() on each cell inside the arena.
 * A cell can hold a list of pickups and one prop, handled by attractPickups() and takeProp(). The
 * cell block is only a coarse choice: both test the item's own position against the rectangle
 * before taking it.
 */
#include "game/battle/effects/buffs/Magnet.h"

#include "game/battle/arena/GameLayer.h"
#include "game/battle/effects/items/Drumstick.h"
#include "game/battle/effects/items/MushRoom.h"
#include "game/battle/fighters/PlayerBase.h"

namespace {

constexpr float SCAN_INTERVAL = 0.17f;

// What taking a prop from the map gives: the prop number for an empty prop
// slot, and whether a full slot may still take it as an immediate heal.
struct PropPickup {
    int element;
    int prop;
    bool healsWhenFull;
};
constexpr PropPickup PROP_PICKUPS[] = {
    {ELEM_DRUMSTICK, 1, true},
    {ELEM_HAMMER, 2, false},
    {ELEM_BOMB, 3, false},
};

// Null means that the element is no prop the magnet can take.
const PropPickup* pickupOf(int elementType) {
    for (const PropPickup& p : PROP_PICKUPS)
        if (p.element == elementType) return &p;
    return nullptr;
}

}  // namespace

void Magnet::reset(PlayerBase* owner) {
    BuffBase::reset(owner);
    timer = 0;
}

int Magnet::run(float dt) {
    if (isDone()) return 1;
    // A dead owner keeps the buff but collects nothing, and the timer waits.
    if (!owner_->alive) return 0;
    timer += dt;
    if (timer <= SCAN_INTERVAL) return 0;
    timer = 0;
    scan();
    return 0;
}

// Rows row0, row0+1, row0-1, ...; the lower rows skip the owner's own column.
void Magnet::scan() {
    engine::Rect rect = owner_->getAttractRect();
    engine::Vec2 cell = owner_->getIndex();
    int col0 = static_cast<int>(cell.x), row0 = static_cast<int>(cell.y);
    // Half extents in cells of 60 px. A width of 180 gives 1.5 + 1 = 2.5, cut to 2, and the column
    // loop stops before it: offsets 0 and 1. The row loop includes its limit, so a height of 180
    // gives offsets 0 to 2.
    int halfW = static_cast<int>(rect.size.width / 60 * 0.5 + 1);
    int halfH = static_cast<int>(rect.size.height / 60 * 0.5 + 1);
    auto scanRow = [&](int row, int firstJ) {
        for (int j = firstJ; j < halfW; ++j) {
            int col = col0 + j, mirrored = col0 - j;
            if (col >= 0 && col < ARENA_COLS) attack(rect, row, col);
            // At offset 0 both columns are the same cell, which must not be visited twice.
            if (mirrored != col && mirrored >= 0 && mirrored < ARENA_COLS)
                attack(rect, row, mirrored);
        }
    };
    for (int i = 0; i <= halfH; ++i) {
        int row = row0 + i;
        if (row >= 0 && row < ARENA_ROWS) scanRow(row, 0);
        int below = row0 - i;
        if (below != row && below >= 0 && below < ARENA_ROWS) scanRow(below, 1);
    }
}

void Magnet::attack(const engine::Rect& rect, int row, int col) {
    GameLayer* arena = GameLayer::_instance;
    if (!arena) return;
    attractPickups(rect, arena->pickupCells[row][col]);
    if (ElementBase* item = arena->cellItems[row][col]) takeProp(rect, item);
}

void Magnet::attractPickups(const engine::Rect& rect, std::vector<ElementBase*>& cell) {
    GameLayer* arena = GameLayer::_instance;
    for (std::size_t i = 0; i < cell.size();) {
        // The cast is unchecked, so these lists may hold nothing but MushRoom objects.
        auto* pickup = static_cast<MushRoom*>(cell[i]);
        if (!rect.containsPoint(pickup->getPosition())) {
            ++i;
            continue;
        }
        pickup->onAttract(owner_);
        if (pickup->getType() == ELEM_MUSHROOM) arena->attracted.push_back(pickup);
        // Erasing moves the next pickup into place i, so the index does not advance here. Once out
        // of the cell, the pickup cannot be found by a later scan.
        cell.erase(cell.begin() + static_cast<std::ptrdiff_t>(i));
        owner_->changeMagnetAnimate();
    }
}

void Magnet::takeProp(const engine::Rect& rect, ElementBase* item) {
    const PropPickup* pickup = pickupOf(item->getType());
    if (!pickup || !rect.containsPoint(item->getPosition())) return;
    auto* prop = static_cast<Drumstick*>(item);
    if (!prop->isCanBeAttract()) return;
    // The slot decides first. With an empty slot a drumstick is stored as prop 1; with a full slot
    // it heals at once if the owner can use it. A hammer or bomb meeting a full slot stays on the
    // map, because the return comes before onAttract().
    if (!owner_->skill3Use) {
        owner_->setSkill3(pickup->prop);
    } else if (pickup->healsWhenFull && owner_->isCanUseBlood()) {
        owner_->attachBuff(BUFF_ADD_BLOOD);
    } else {
        return;
    }
    prop->onAttract(owner_);
    owner_->changeMagnetAnimate();
}
