#pragma once

#include "engine/base/Geometry.h"
#include "game/battle/effects/buffs/BuffBase.h"

// Permanent: every 0.17 s scans the cells under the owner's attraction
// rectangle and pulls in the pickups and props lying inside it.
class Magnet : public BuffBase {
public:
    Magnet() : BuffBase(BUFF_MAGNET) {}
    int run(float dt) override;
    void reset(PlayerBase* owner) override;
    // Pickups of one cell that lie inside rect.
    void attack(const engine::Rect& rect, int row, int col);

    float timer = 0;

private:
    void scan();
};
