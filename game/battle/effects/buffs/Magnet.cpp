#include "game/battle/effects/buffs/Magnet.h"

#include "game/battle/arena/GameLayer.h"
#include "game/battle/fighters/PlayerBase.h"

namespace {
constexpr float SCAN_INTERVAL = 0.17f;
}

void Magnet::reset(PlayerBase* owner) {
    BuffBase::reset(owner);
    timer = 0;
}

int Magnet::run(float dt) {
    if (isDone()) return 1;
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
    int halfW = static_cast<int>(rect.size.width / 60 * 0.5 + 1);
    int halfH = static_cast<int>(rect.size.height / 60 * 0.5 + 1);
    auto scanRow = [&](int row, int firstJ) {
        for (int j = firstJ; j < halfW; ++j) {
            int col = col0 + j, mirrored = col0 - j;
            if (col >= 0 && col < ARENA_COLS) attack(rect, row, col);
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

void Magnet::attack(const engine::Rect&, int, int) {
    // Attraction itself (onAttract of mushrooms, gems and props, the prop
    // pickup rules) arrives with the pickups' attraction operations; until
    // then the scan finds the cells and leaves their items where they lie.
}
