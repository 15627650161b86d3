/*
 * Carries the owner forward and strikes the first enemy that accepts the hit. Each run() moves
 * first and then calls kick(), so the kick area is taken at the new position. The buff ends by
 * time in run() or by a hit in kick(); both ways go through cleanup(), which clears `flyKicking`
 * and ends the animation.
 */
#include "game/battle/effects/buffs/FlyKickBuff.h"

#include "game/app/EventArgs.h"
#include "game/battle/arena/GameLayer.h"
#include "game/battle/effects/buffs/BuffCancel.h"
#include "game/battle/fighters/PlayerBase.h"
#include "game/battle/fighters/PlayerCommand.h"

namespace {
constexpr float KICK_SECONDS = 0.4f;
constexpr float DASH_FACTOR = 4;
constexpr int BRUTAL_CHARGE = 9;
}  // namespace

FlyKickBuff::FlyKickBuff() : BuffBase(BUFF_FLY_KICK) {}

void FlyKickBuff::reset(PlayerBase* owner) {
    BuffBase::reset(owner);
    elapsed = 0;
    owner_->flyKicking = true;
    // Ends a punch still in progress.
    BuffCancel::apply(owner_, BUFF_FLY_KICK);
    owner_->changeFlyKickAnimate();
}

void FlyKickBuff::cleanup() {
    BuffBase::cleanup();
    owner_->flyKicking = false;
    owner_->flyKickAnimatePlayOver();
}

int FlyKickBuff::run(float dt) {
    if (isDone()) return 1;
    elapsed += dt;
    if (elapsed > KICK_SECONDS) {
        cleanup();
        return 1;
    }
    owner_->setPosition(owner_->getPosition() +
                        owner_->moveDir * (DASH_FACTOR * owner_->getMoveSpd()));
    return kick() ? 1 : 0;
}

bool FlyKickBuff::kick() {
    GameLayer* arena = GameLayer::_instance;
    if (!arena) return false;
    engine::Rect area = owner_->getFlyKickRect();
    for (PlayerBase* other : arena->fighters) {
        if (!other || other->getGroup() == owner_->getGroup()) continue;
        if (!area.intersectsRect(other->getBodyRect())) continue;
        // Attack is truncated first: 50.9 at skill level 2 gives 50 x (0.8 + 1.2) = 100.
        double damage = static_cast<double>(static_cast<int>(owner_->getAtt())) *
                        (owner_->getSkillLvl(BRUTAL_CHARGE) * 0.4 + 1.2);
        EventArgs args;
        args.setFloat("att", static_cast<float>(damage));
        // An enemy that refuses the hit does not stop the kick; the next one is tried.
        if (!other->control(CMD_FLY_KICK_HIT, &args)) continue;
        other->assistCount(owner_->getId());
        cleanup();
        owner_->hitSomeone(static_cast<float>(damage));
        return true;
    }
    return false;
}
