/*
 * Moves a fighter backwards and corrects its position afterwards.
 */
#include "game/battle/effects/buffs/ReactionSlide.h"

#include "game/battle/fighters/PlayerBase.h"

void ReactionSlide::backAway(PlayerBase& f) {
    engine::Vec2 p = f.getPosition();
    f.setPosition(engine::Vec2(static_cast<float>(p.x - f.faceDir.x * 4 * 1.6),
                               static_cast<float>(p.y - f.faceDir.y * 4 * 1.6)));
}

void ReactionSlide::holdInArena(PlayerBase& f) {
    engine::Vec2 p = PlayerBase::clampToArena(f.getPosition());
    // Tested after clamping, so the stone check sees the position that would really be used.
    if (PlayerBase::isStoneAt(p)) p = f.lastPos;
    f.setPosition(p);
}
