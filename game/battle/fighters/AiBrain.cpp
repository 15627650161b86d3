#include "game/battle/fighters/AiBrain.h"

#include <cstdlib>

#include "game/app/BattleType.h"
#include "game/app/RotateCache.h"
#include "game/battle/arena/GameLayer.h"
#include "game/battle/effects/actions/UseBase.h"
#include "game/battle/effects/items/Drumstick.h"
#include "game/battle/effects/items/ElementBase.h"
#include "game/battle/fighters/AiControls.h"
#include "game/battle/fighters/PlayerBase.h"
#include "game/data/AppCenter.h"

namespace {

// Decision timers, seconds.
constexpr float DIST_PERIOD = 0.16f;
constexpr float RETREAT_TURN_PERIOD = 0.16f;
constexpr float CLOSE_IN_PERIOD = 0.33f;
constexpr float WANDER_PERIOD = 1.66f;
constexpr float SKILL_PERIOD = 1.0f;
constexpr float PROP_PERIOD = 2.0f;
constexpr float ROLL_PERIOD = 2.0f;
constexpr float ATTACK_PERIOD = 0.5f;
// These two are compared in double precision.
constexpr double FLEE_SECONDS = 1.6;
constexpr double RETREAT_WARMUP = 1.6;

constexpr int SCAN_REACH = 5;         // rows and columns 0..4 away
constexpr float STEP_SQUARED = 1444;  // 38 px squared, one distance step at body scale 1

bool isMulti() {
    return AppCenter::GetInstance()->getBattleType() == BATTLE_MULTI;
}

// An empty slot reads as USE_NONE, so callers can return before their timer advances.
int slotType(const UseBase* use) {
    return use ? use->getType() : USE_NONE;
}

// A drumstick, hammer or bomb lying in the cell that may be pulled in now.
bool isAttractableProp(ElementBase* item) {
    int type = item->getType();
    if (type != ELEM_DRUMSTICK && type != ELEM_HAMMER && type != ELEM_BOMB) return false;
    auto* prop = dynamic_cast<Drumstick*>(item);
    return prop && prop->isCanBeAttract();
}

engine::Vec2 towards(engine::Vec2 from, engine::Vec2 to) {
    return RotateCache::GetInstance()->DirNormalize(to - from);
}

}  // namespace

// Starting at FAR means no stopping and no punching until the first measurement, a little over
// 0.16 s later.
void AiBrain::resetBrain() {
    distTime = dirTime = fleeTime = 0;
    attackTime = rollTime = skillTime = propTime = retreatTime = 0;
    foundGem = fleeing = retreat = false;
    distLevel = FAR;
}

// --- pure rules --------------------------------------------------------------

int AiBrain::distanceLevel(float d2, float bodyScale) {
    // The scale multiplies the squared step. At scale 1 a distance of 100 px gives 10000, which is
    // not below 1444 * 4 = 5776 but is below 1444 * 9 = 12996, so the level is 2. From 380 px on
    // it is FAR.
    float u = bodyScale * STEP_SQUARED;
    for (int k = 0; k < FAR; ++k)
        if (d2 < u * static_cast<float>((k + 1) * (k + 1))) return k;
    return FAR;
}

int AiBrain::chaseChance(float remainTime) {
    if (remainTime < 30) return 100;
    if (remainTime < 60) return 80;
    if (remainTime < 120) return 60;
    return 40;
}

void AiBrain::scanCells(int col0, int row0, const std::function<bool(int, int)>& probe) {
    // One row: col0, col0 + 1, col0 - 1, col0 + 2, ... starting at column offset `from`.
    auto scanRow = [&](int row, int from) {
        if (row < 0 || row >= ARENA_ROWS) return false;
        for (int j = from; j < SCAN_REACH; ++j) {
            // Bounds are tested before probe runs, so probe may index the arena's cell arrays
            // directly. The j != 0 test below keeps the own column from being probed twice.
            if (col0 + j < ARENA_COLS && col0 + j >= 0 && probe(row, col0 + j)) return true;
            if (j != 0 && col0 - j >= 0 && col0 - j < ARENA_COLS && probe(row, col0 - j))
                return true;
        }
        return false;
    };
    for (int i = 0; i < SCAN_REACH; ++i) {
        if (scanRow(row0 + i, 0)) return;
        // Below the fighter the own column is left out.
        if (i > 0 && scanRow(row0 - i, 1)) return;
    }
}

PlayerBase* AiBrain::targetOf(const PlayerBase& self) {
    GameLayer* arena = GameLayer::_instance;
    if (!arena || !self.isTarget()) return nullptr;
    // The range check must precede the array read, since isTarget() alone does not prove that the
    // index names a fighter.
    if (self.targetId < 0 || self.targetId >= FIGHTER_COUNT) return nullptr;
    return arena->fighters[self.targetId];
}

ElementBase* AiBrain::getEatProp(int row, int col) {
    GameLayer* arena = GameLayer::_instance;
    if (!arena) return nullptr;
    ElementBase* candidate = nullptr;
    for (ElementBase* pickup : arena->pickupCells[row][col]) {
        if (pickup->getType() == ELEM_GEM) {
            // The flag outlives this call: chooseNewDirection() clears it before a scan and
            // returns it from the probe to end the scan at the first gem.
            foundGem = true;
            return pickup;
        }
        candidate = pickup;
    }
    if (candidate) return candidate;
    ElementBase* item = arena->cellItems[row][col];
    if (item && isAttractableProp(item)) return item;
    return nullptr;
}

// --- the routine -------------------------------------------------------------

void AiBrain::think(PlayerBase& self, AiControls& out, float dt) {
    if (!self.alive) return;
    // The flee window is aged before steering, so the frame that passes 1.6 s already walks
    // towards the target again.
    if (fleeing) {
        fleeTime += dt;
        if (fleeTime > FLEE_SECONDS) {
            fleeing = false;
            fleeTime = 0;
        }
    }
    measureDistance(self, dt);
    steer(self, out, dt);
    // Levels 0 and 1 mean closer than 76 px at body scale 1, where the fighter stands still. This
    // comes after steer(), so walking uses the direction just chosen.
    if (distLevel <= 1)
        out.stop();
    else
        out.walk();
    decideSkill2(self, out, dt);
    decideProp(self, out, dt);
    decideRoll(out, dt);
    decideAttack(self, out, dt);
}

void AiBrain::measureDistance(const PlayerBase& self, float dt) {
    distTime += dt;
    if (distTime <= DIST_PERIOD) return;
    // Set first so that a lost target leaves the level at FAR instead of its last value.
    distLevel = FAR;
    if (const PlayerBase* target = targetOf(self)) {
        engine::Vec2 p = self.getPosition(), t = target->getPosition();
        float dx = t.x - p.x, dy = t.y - p.y;
        distLevel = distanceLevel(dx * dx + dy * dy, self.bodyScale);
    }
    distTime = 0;
}

void AiBrain::steer(PlayerBase& self, AiControls& out, float dt) {
    dirTime += dt;
    bool target = targetOf(self) != nullptr;
    // The branches go from most to least urgent and share dirTime. Retreating turns every 0.16 s
    // and approaching every 0.33 s. With no target, or one beyond level 8 when not retreating,
    // dirTime runs on to 1.66 s. A blocked fighter skips both target branches and picks a new
    // direction every frame.
    if (!self.blocked && dirTime >= RETREAT_TURN_PERIOD && retreat && target) {
        out.setMoveDir(-self.faceDir);  // run from the target
        dirTime = 0;
    } else if (!self.blocked && dirTime >= CLOSE_IN_PERIOD && target && distLevel <= 8) {
        out.setMoveDir(fleeing ? -self.faceDir : self.faceDir);
        dirTime = 0;
    } else if (self.blocked || dirTime >= WANDER_PERIOD) {
        chooseNewDirection(self, out);
        dirTime = 0;
    }
}

void AiBrain::chooseNewDirection(PlayerBase& self, AiControls& out) {
    foundGem = false;
    bool found = false;
    engine::Vec2 goal(0, 0);
    engine::Vec2 cell = self.getIndex();
    // A blocked fighter skips the scan, so found stays false and it gets a random direction below.
    if (!self.blocked) {
        scanCells(static_cast<int>(cell.x), static_cast<int>(cell.y), [&](int row, int col) {
            ElementBase* item = getEatProp(row, col);
            if (item) {
                found = true;
                // Without a gem the scan runs to its end and each hit overwrites the goal, so the
                // last cell in scan order wins.
                goal = item->getPosition();
            }
            return foundGem;
        });
    }
    // Drawn even when the branch taken ignores it, which keeps the order of random draws fixed.
    long r = lrand48();
    int chance = chaseChance(GameLayer::_instance ? GameLayer::_instance->remainTime : 0);
    PlayerBase* leader = GameLayer::_instance ? GameLayer::_instance->leader : nullptr;
    engine::Vec2 pos = self.getPosition();
    // Here the leader is no option: a gem comes first, the way is blocked, or there is nobody else
    // to follow.
    if (foundGem || self.blocked || !leader || leader == &self) {
        if (found) {
            out.setMoveDir(towards(pos, goal));
        } else {
            long a = lrand48() % 256;
            long b = lrand48() % 256;
            // Each component lies between -127 and 128 before it is normalized.
            out.setMoveDir(RotateCache::GetInstance()->DirNormalize(
                engine::Vec2(static_cast<float>(a - 127), static_cast<float>(b - 127))));
        }
    } else if (!found || r % 100 < chance) {
        // With 45 seconds left the chance is 80, so remainders 0 to 79 head for the leader and 80
        // to 99 for the pickup.
        out.setMoveDir(towards(pos, leader->getPosition()));
    } else {
        out.setMoveDir(towards(pos, goal));
    }
}

void AiBrain::decideSkill2(PlayerBase& self, AiControls& out, float dt) {
    int type = slotType(self.skill2Use.get());
    if (type == USE_NONE) return;
    skillTime += dt;
    if (skillTime <= SKILL_PERIOD) return;
    if (type == USE_FLY_KICK) {
        if (distLevel <= 7 && out.useSkill2()) rollTime = 0;
    } else if (type == USE_PARRY) {
        if (distLevel <= 3 && !self.isAttacking()) out.useSkill2();
    }
    skillTime = 0;
}

void AiBrain::decideProp(PlayerBase& self, AiControls& out, float dt) {
    int type = slotType(self.skill3Use.get());
    if (type == USE_NONE) return;
    propTime += dt;
    if (propTime <= PROP_PERIOD) return;
    if (type == USE_DRUMSTICK) {
        if (distLevel > 9) out.useProp();  // eat it when no enemy is near
    } else if (type == USE_THROW_HAMMER) {
        if (distLevel <= 7) out.useProp();
    } else if (type == USE_THROW_BOMB) {
        if (distLevel >= 7 && distLevel <= 9 && out.useProp()) {
            fleeing = true;
            fleeTime = 0;
        }
    }
    propTime = 0;
}

void AiBrain::decideRoll(AiControls& out, float dt) {
    // Up close rollTime is frozen, not cleared, so time gathered at a distance still counts later.
    if (distLevel <= 6 && !retreat) return;
    rollTime += dt;
    if (rollTime > ROLL_PERIOD) {
        out.useRoll();
        rollTime = 0;
    }
}

void AiBrain::decideAttack(PlayerBase& self, AiControls& out, float dt) {
    if (distLevel > 6) return;
    attackTime += dt;
    if (attackTime <= ATTACK_PERIOD) return;
    bool multi = isMulti();
    const PlayerBase* target = targetOf(self);
    // A parrying target in a multi battle is punched on 65 of 100 draws, otherwise 90 in a multi
    // battle and 65 elsewhere.
    long r = lrand48() % 100;
    // A parrying target in a multi battle is punched less eagerly.
    bool punch = multi && target && target->parrying ? r <= 64 : r < (multi ? 90 : 65);
    if (!punch) {
        turnAway(out);
        return;
    }
    // A refused punch keeps attackTime, so the next frame in range draws again instead of waiting
    // another half second.
    if (out.useAttack()) attackTime = 0;
}

void AiBrain::turnAway(AiControls& out) {
    attackTime = 0;
    // Restarting the steering timer keeps steer() from undoing the turn in the next frame, unless
    // the fighter is blocked.
    dirTime = 0;
    out.setMoveDir(-out.moveDir());
    // Through the move gate: a fighter knocked down in this frame must not take a step.
    out.walk();
}

void AiBrain::evaluateRetreat(PlayerBase& self, float dt) {
    if (!self.alive) return;
    retreatTime += dt;
    // retreatTime is not cleared here, so after the warm-up a new verdict is drawn every frame
    // that has a target.
    if (retreatTime <= RETREAT_WARMUP) return;
    const PlayerBase* target = targetOf(self);
    if (!target) return;  // without a target the last verdict stands
    retreat = false;
    // Draws 0 to 74 need health under 35% and a target with more health and weight; 75 to 89 need
    // health under 15% and a healthier target; 90 to 99 never retreat. At 30 of 100 health only
    // the first rule can apply.
    long r = lrand48() % 100;
    float q = self.hp / self.hpLmt;
    if (r <= 74)
        retreat = q < 0.35 && target->hp > self.hp && target->weight > self.weight;
    else if (r <= 89)
        retreat = q < 0.15 && target->hp > self.hp;
}
