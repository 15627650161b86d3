#include "game/battle/effects/buffs/MoveBuff.h"

#include "game/app/RotateCache.h"
#include "game/battle/fighters/PlayerBase.h"

MoveBuff::MoveBuff() : BuffBase(BUFF_MOVE) {}

int MoveBuff::run(float) {
    if (isDone()) return 1;
    owner_->setPosition(owner_->getPosition() + owner_->moveDir * owner_->getMoveSpd());
    RotateCache* rc = RotateCache::GetInstance();
    float angle = rc->ToAngle(owner_->moveDir);
    int dir = rc->getEightFromAngle(angle);
    bool mirror = angle >= -90 && angle < 90;
    if (owner_->changeUpMvAnimate(dir, true)) owner_->setMvUpAnimateMirror(mirror);
    if (owner_->changeDownMvAnimate(dir, true)) owner_->setMvDownAnimateMirror(mirror);
    return 1;
}
