#pragma once

#include <vector>

#include "engine/base/Geometry.h"
#include "game/battle/effects/buffs/BuffBase.h"

class ElementBase;

// Permanent: every 0.17 s scans the cells under the owner's attraction
// rectangle and pulls in the pickups and props lying inside it. Props follow
// the prop-slot rules: an empty slot takes the prop; a full one takes only a
// drumstick, as a heal, when no heal runs.
class Magnet : public BuffBase {
public:
    Magnet() : BuffBase(BUFF_MAGNET) {}
    int run(float dt) override;
    std::vector<float> progress() const override { return {timer}; }
    void reset(PlayerBase* owner) override;
    // Pickups of one cell that lie inside rect.
    void attack(const engine::Rect& rect, int row, int col);

    float timer = 0;

private:
    void scan();
    void attractPickups(const engine::Rect& rect, std::vector<ElementBase*>& cell);
    void takeProp(const engine::Rect& rect, ElementBase* item);
};
