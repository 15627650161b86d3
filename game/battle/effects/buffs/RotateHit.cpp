/*
 * Spins the owner and strikes around it three times. run() only keeps the time and decides when a
 * hit is due; hitPlayer() then goes through the enemies whose body touches the spin area. Unlike a
 * single-target strike it goes on after a hit, but an enemy who is parrying may turn the attack
 * back on the spinner. Damage travels as the "att" argument of a fighter command, and the
 * receiver's answer tells whether it was accepted.
 */
#include "game/battle/effects/buffs/RotateHit.h"

#include "game/app/EventArgs.h"
#include "game/battle/arena/GameLayer.h"
#include "game/battle/effects/buffs/BuffCancel.h"
#include "game/battle/fighters/PlayerBase.h"
#include "game/battle/fighters/PlayerCommand.h"

namespace {
constexpr float HIT1_SECONDS = 0.56f;
constexpr float HIT23_SECONDS = 1.12f;  // hit 3 comes one frame after hit 2
constexpr float SPIN_SECONDS = 1.88f;
constexpr int VORTEX_SLASH = 4;
constexpr int SHIELD = 10;

bool send(PlayerBase* target, int command, double damage) {
    EventArgs args;
    args.setFloat("att", static_cast<float>(damage));
    return target->control(command, &args) != 0;
}
}  // namespace

RotateHit::RotateHit() : BuffBase(BUFF_ROTATE_HIT) {}

void RotateHit::reset(PlayerBase* owner) {
    BuffBase::reset(owner);
    elapsed = 0;
    // Pooled buffs keep old values, so a reused spin would otherwise skip its hits.
    hit1Done = hit2Done = hit3Done = false;
    owner_->spinning = true;
    BuffCancel::apply(owner_, BUFF_ROTATE_HIT);
    owner_->changeRotateHitAnimate();
}

void RotateHit::cleanup() {
    BuffBase::cleanup();
    owner_->spinning = false;
    owner_->rotateHitAnimatePlayOver();
}

int RotateHit::run(float dt) {
    if (isDone()) return 1;
    elapsed += dt;
    if (!hit1Done && elapsed > HIT1_SECONDS) {
        hit1Done = true;
        hitPlayer();
    } else if (!hit2Done && elapsed > HIT23_SECONDS) {
        // Hits 2 and 3 share one threshold; the else-if chain allows one hit per run, which puts
        // hit 3 on the following run.
        hit2Done = true;
        hitPlayer();
    } else if (!hit3Done && elapsed > HIT23_SECONDS) {
        hit3Done = true;
        hitPlayer();
    }
    // A counter accepted above knocked the spinner down and cancelled this
    // buff; it is then recycled at its next run.
    if (elapsed > SPIN_SECONDS) {
        cleanup();
        return 1;
    }
    return 0;
}

void RotateHit::hitPlayer() {
    GameLayer* arena = GameLayer::_instance;
    if (!arena) return;
    engine::Rect area = owner_->getRotateHitRect();
    for (PlayerBase* other : arena->fighters) {
        if (!other || other->getGroup() == owner_->getGroup()) continue;
        if (!area.intersectsRect(other->getBodyRect())) continue;
        if (other->parrying) {
            // Uses the parrying fighter's attack and skill: attack 50 at level 2 gives 50 x (0.6 +
            // 1.2) = 90.
            double counter = static_cast<double>(static_cast<int>(other->getAtt())) *
                             (other->getSkillLvl(SHIELD) * 0.3 + 1.2);
            if (send(owner_, CMD_PARRY_COUNTER, counter)) {
                owner_->assistCount(other->getId());
                other->parryOver();
                // An accepted counter ends this hit at once, so fighters later in the list are not
                // struck.
                return;
            }
            // A refused counter still spares the parrying enemy from the spin.
            continue;
        }
        // Attack 50 at level 2 gives 50 x (0.3 + 0.2) = 25 for each enemy struck.
        double damage = static_cast<double>(static_cast<int>(owner_->getAtt())) *
                        (owner_->getSkillLvl(VORTEX_SLASH) * 0.15 + 0.2);
        if (send(other, CMD_SPIN_HIT, damage)) {
            other->assistCount(owner_->getId());
            owner_->hitSomeone(static_cast<float>(damage));
        }
    }
}
