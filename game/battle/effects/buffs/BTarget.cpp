/*
 * Chooses whom the owner aims at and turns the owner's body that way. run() rechecks the held
 * target on each call, but looks for a new one only when the scan interval has passed. scan()
 * walks the arena's fighters and hands the nearest enemy to faceTarget(), which writes the owner's
 * facing and target index.
 */
#include "game/battle/effects/buffs/BTarget.h"

#include <cmath>

#include "game/app/RotateCache.h"
#include "game/battle/arena/GameLayer.h"
#include "game/battle/fighters/PlayerBase.h"

namespace {
constexpr float SCAN_INTERVAL = 0.41f;
constexpr int SIGHT_SQUARED = 230400;  // 480 px
}  // namespace

void BTarget::reset(PlayerBase* owner) {
    BuffBase::reset(owner);
    hasTarget = false;
    timer = 0;
}

// The null test on the owner makes this callable before the first reset().
bool BTarget::holdsTarget() const {
    return hasTarget && owner_ && owner_->targetId >= 0 && owner_->targetId < FIGHTER_COUNT;
}

int BTarget::run(float dt) {
    if (isDone()) return 1;
    hasTarget = holdsTarget();
    // The timer stands still while the owner may not target.
    if (!owner_->isCanTarget()) return 0;
    timer += dt;
    if (timer < SCAN_INTERVAL) return 0;
    timer = 0;
    scan();
    return 0;
}

void BTarget::scan() {
    GameLayer* arena = GameLayer::_instance;
    if (!arena) return;
    int best = SIGHT_SQUARED;
    const PlayerBase* target = nullptr;
    engine::Vec2 me = owner_->getPosition();
    for (PlayerBase* other : arena->fighters) {
        if (!other || other->getGroup() == owner_->getGroup() || !other->alive) continue;
        engine::Vec2 p = other->getPosition();
        float dx = std::fabs(p.x - me.x), dy = std::fabs(p.y - me.y);
        float d = dx * dx + dy * dy;
        // Starting at the squared sight range rejects anyone beyond it, and `<=` lets the later
        // fighter win a tie.
        if (d <= static_cast<float>(best)) {
            best = static_cast<int>(d);
            target = other;
        }
        // Reached for living enemies only, so team-mates and the dead keep their visibility.
        if (owner_->getId() == 0) other->setVisible(d < SIGHT_SQUARED);
    }
    hasTarget = target != nullptr;
    // With no target found, the old facing and target index stay; only the flag drops.
    if (target) faceTarget(target);
}

void BTarget::faceTarget(const PlayerBase* target) {
    RotateCache* rc = RotateCache::GetInstance();
    owner_->faceDir = rc->DirNormalize(target->getPosition() - owner_->getPosition());
    owner_->targetId = target->getId();
    float a = rc->ToAngle(owner_->faceDir);
    int d = rc->getEightFromAngle(a);
    bool mirror = a >= -90 && a < 90;
    bool upChanged = owner_->moving ? owner_->changeUpMvAnimate(d, false)
                                    : owner_->changeUpMvAnimateIdle(d, false);
    // The mirror is set only when the half reports a changed animation.
    if (upChanged) owner_->setMvUpAnimateMirror(mirror);
    bool downChanged = owner_->moving ? owner_->changeDownMvAnimate(d, false)
                                      : owner_->changeDownMvAnimateIdle(d, false);
    if (downChanged) owner_->setMvDownAnimateMirror(mirror);
}
