/*
 * Carries one punch from waiting through its blow to its end. run() calls start() once no other
 * punch is playing, hit() once elapsed passes hitTime and cleanup() once it passes endTime. The
 * chain index lives in the owner's attNum, which start() and strike() read before cleanup()
 * advances or resets it. Blows travel as commands through control(), with numbers sent as text,
 * and its result decides whether a blow counts.
 */
#include "game/battle/effects/buffs/AttackBuff.h"

#include <cstdio>
#include <iterator>
#include <string>

#include "game/app/EventArgs.h"
#include "game/battle/arena/GameLayer.h"
#include "game/battle/effects/buffs/BuffCancel.h"
#include "game/battle/fighters/PlayerBase.h"
#include "game/battle/fighters/PlayerCommand.h"

namespace {

// One row per chain index: timings, the punch animation step, damage factor.
struct PunchStep {
    // Both times count from the start of the punch: the first one strikes after 0.42 and ends
    // after 0.71.
    float hitTime;
    float endTime;
    int animStep;
    double attFactor;
    int command;
};

const PunchStep PUNCH_CHAIN[] = {
    {0.42f, 0.71f, 1, 0.31, CMD_PUNCH1},
    {0.43f, 0.62f, 2, 0.33, CMD_PUNCH2},
    {0.44f, 0.68f, 3, 0.36, CMD_PUNCH3},
};

const PunchStep& punchStep(int chainIndex) {
    constexpr int last = static_cast<int>(std::size(PUNCH_CHAIN)) - 1;
    // Clamps the index into the table: -1 uses row 0 and 5 uses row 2.
    return PUNCH_CHAIN[chainIndex < 0 ? 0 : chainIndex > last ? last : chainIndex];
}

std::string number(double v) {
    char text[64];
    std::snprintf(text, sizeof text, "%f", v);
    return text;
}

}  // namespace

AttackBuff::AttackBuff() : BuffBase(BUFF_ATTACK) {}

void AttackBuff::reset(PlayerBase* owner) {
    BuffBase::reset(owner);
    elapsed = 0;
    started = hitDone = hitLanded = false;
    hitTime = endTime = 0;
}

bool AttackBuff::startsAtNextWalk(const PlayerBase& owner) {
    // While a punch plays, a waiting one cannot be next, so the list need not be searched.
    if (owner.isAttacking()) return false;
    for (BuffBase* buff : owner.buffs) {
        auto* punch = dynamic_cast<AttackBuff*>(buff);
        if (punch && !punch->isDone() && !punch->isStarted()) return true;
    }
    return false;
}

void AttackBuff::cleanup() {
    // A queued punch carries the chain on; without one the index is reset.
    if (owner_->isHaveNextAttack())
        owner_->addAttNum();
    else
        owner_->resetAttNum();
    BuffBase::cleanup();
    owner_->allAttAnimatePlayOver();
}

int AttackBuff::run(float dt) {
    if (isDone()) return 1;
    if (!started) {
        // Queued behind a punch that is still playing.
        if (elapsed != 0 || owner_->isAttacking()) return 0;
        // The step that starts the punch adds no time, so elapsed begins to grow on the next run.
        start();
        return 0;
    }
    elapsed += dt;
    // Tested before the end and followed by a return, so one long step cannot skip the blow: with
    // elapsed at 1.0 the hit lands now and the punch ends on the next run.
    if (elapsed > hitTime && !hitDone) {
        hit();
        return 0;
    }
    if (elapsed > endTime) {
        cleanup();
        return 1;
    }
    return 0;
}

void AttackBuff::start() {
    started = true;
    const PunchStep& step = punchStep(owner_->attNum);
    hitTime = step.hitTime;
    endTime = step.endTime;
    owner_->changeAllAttAnimate(step.animStep);
    aim();
    BuffCancel::apply(owner_, BUFF_ATTACK);
}

// Called at the start and again at the hit, so the blow uses the direction the owner has at that
// moment.
void AttackBuff::aim() {
    owner_->attDir = owner_->isTarget() ? owner_->faceDir : owner_->moveDir;
}

void AttackBuff::hit() {
    // Set before the early returns, so a miss or a missing arena also uses up the punch's single
    // hit.
    hitDone = true;
    aim();
    owner_->playAttSound();
    GameLayer* arena = GameLayer::_instance;
    if (!arena) return;
    const auto rects = owner_->getAttRect();
    for (PlayerBase* other : arena->fighters) {
        if (!other || other->getId() == owner_->getId()) continue;
        const engine::Rect body = other->getBodyRect();
        for (const engine::Rect& rect : rects) {
            if (!rect.intersectsRect(body)) continue;
            // True stops the whole search, so at most one enemy takes the blow. Allies give false,
            // so several can be pushed, each once per overlapping rectangle.
            if (strike(other)) return;
        }
    }
}

// One overlapping rectangle: true when it ends the whole hit.
bool AttackBuff::strike(PlayerBase* other) {
    if (other->getGroup() == owner_->getGroup()) {
        EventArgs push;
        push.setString("dirX", number(owner_->attDir.x));
        push.setString("dirY", number(owner_->attDir.y));
        other->control(CMD_TEAM_PUSH, &push);
        return false;
    }
    if (other->parrying) {
        // The defender's attack is cut to a whole number first: 10.9 at skill level 2 gives 10 *
        // (2 * 0.3 + 1.2) = 18.
        const double att = static_cast<double>(static_cast<int>(other->getAtt())) *
                           (other->getSkillLvl(10) * 0.3 + 1.2);
        EventArgs counter;
        counter.setString("att", number(att));
        // The counter goes to the puncher. If it is refused, the parry stance stays and the search
        // goes on.
        if (!owner_->control(CMD_PARRY_COUNTER, &counter)) return false;
        owner_->assistCount(other->getId());
        other->parryOver();
        return true;
    }
    const PunchStep& step = punchStep(owner_->attNum);
    // An attack of 100 on the second punch gives 100 * 0.33 = 33.
    const double att = static_cast<double>(owner_->getAtt()) * step.attFactor;
    EventArgs punch;
    punch.setString("att", number(att));
    // A refused blow earns no assist and leaves hitLanded false, and the next rectangle or fighter
    // is tried.
    if (!other->control(step.command, &punch)) return false;
    hitLanded = true;
    other->assistCount(owner_->getId());
    owner_->hitSomeone(static_cast<float>(att));
    return true;
}
