#pragma once

#include <functional>

#include "engine/base/Geometry.h"

class AiControls;
class ElementBase;
class PlayerBase;

// The computer opponents' decision routine and its timers. Once per frame
// (in the fighter's third step) it measures the distance to the current
// target in steps, picks where to walk (towards or away from the target, to
// a pickup, to the leading fighter, or at random) and decides when to punch,
// roll, use the second skill and the carried prop. It acts only through
// AiControls, so the same routine drives computer fighters and the hero's
// autopilot. Every random draw is lrand48, in a fixed order per frame.
class AiBrain {
public:
    // Distance steps: 0..9 by multiples of 38 px scaled by the body, 10 = far or no target.
    static constexpr int FAR = 10;

    float distTime = 0;
    int distLevel = FAR;
    float dirTime = 0;
    bool foundGem = false;
    bool fleeing = false;  // for 1.6 s after throwing a bomb
    float fleeTime = 0;
    float attackTime = 0;
    float rollTime = 0;
    float skillTime = 0;
    float propTime = 0;
    bool retreat = false;  // set by the low-health rule of multi battles
    float retreatTime = 0;

    // Every timer and flag back to its start value.
    void resetBrain();

    // One decision frame for a living fighter.
    void think(PlayerBase& self, AiControls& out, float dt);
    // The low-health retreat rule; runs before think() in multi battles.
    void evaluateRetreat(PlayerBase& self, float dt);

    // What the fighter would go and collect in one cell: a gem at once (and
    // foundGem set), else the last other pickup, else a prop lying there.
    ElementBase* getEatProp(int row, int col);

    // --- pure rules ----------------------------------------------------------
    static int distanceLevel(float squaredDistance, float bodyScale);
    // Per cent chance of heading for the leader, rising as the clock runs down.
    static int chaseChance(float remainTime);
    // Calls probe(row, col) for the cells of the pickup scan around
    // (col0, row0) in scan order, stopping when probe returns true.
    static void scanCells(int col0, int row0, const std::function<bool(int, int)>& probe);
    // The fighter's current target, or null: no target, or an index that
    // names no fighter (after a revive the index is -1).
    static PlayerBase* targetOf(const PlayerBase& self);

private:
    void measureDistance(const PlayerBase& self, float dt);
    void steer(PlayerBase& self, AiControls& out, float dt);
    void chooseNewDirection(PlayerBase& self, AiControls& out);
    void decideSkill2(PlayerBase& self, AiControls& out, float dt);
    void decideProp(PlayerBase& self, AiControls& out, float dt);
    void decideRoll(AiControls& out, float dt);
    void decideAttack(PlayerBase& self, AiControls& out, float dt);
    void turnAway(AiControls& out);
};
