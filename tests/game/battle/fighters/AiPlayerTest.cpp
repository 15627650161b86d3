/*
 * Exercises the decisions of a computer-controlled fighter: measuring distance, searching for
 * pickups, choosing a direction, punching, rolling, using props and skills, and retreating. The
 * plain rules are called directly with numbers; the other tests use an arena where fighter 1
 * decides and fighter 2 is its target. Such a test typically lets the targeting buff find the
 * target, then overwrites timers and the distance level so that one decision falls due, and calls
 * think or step3. The overwriting has to come after aim, which runs frames of its own. Chances are
 * checked by counting many decisions, or by seeding the shared lrand48 stream and replaying its
 * draws.
 */
#include "game/battle/fighters/AiBrain.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>
#include <vector>

#include "game/app/RotateCache.h"
#include "game/battle/effects/buffs/BTarget.h"
#include "game/battle/effects/buffs/BuffBase.h"
#include "game/battle/effects/items/Drumstick.h"
#include "game/battle/effects/items/Gem.h"
#include "game/battle/effects/items/MushRoom.h"
#include "game/battle/fighters/AiControls.h"
#include "game/battle/fighters/AiPlayer.h"
#include "game/battle/fighters/AiPlayer1.h"
#include "tests/game/battle/fighters/FighterTestSupport.h"

namespace {

// The timers in these tests count seconds, so 49 such frames are about 1.63 s, just past the 1.6 s
// a flight lasts.
constexpr float FRAME = 1.0f / 30;

// Records what the routine asked for; every action "starts".
class RecordingControls : public AiControls {
public:
    engine::Vec2 moveDir() const override { return dir; }
    void setMoveDir(engine::Vec2 d) override { dir = d; }
    void walk() override { walking = true; }
    void stop() override { walking = false; }
    // The comma operator counts the request first and then yields true, so the brain sees the
    // action as started.
    bool useAttack() override { return ++attacks, true; }
    bool useRoll() override { return ++rolls, true; }
    bool useSkill2() override { return ++skills, true; }
    bool useProp() override { return ++props, true; }

    engine::Vec2 dir{0, 1};
    bool walking = false;
    int attacks = 0, rolls = 0, skills = 0, props = 0;
};

// Directions come out of float normalizing, so they are compared per component with a tolerance
// and not for equality.
bool near(engine::Vec2 a, engine::Vec2 b) {
    return std::fabs(a.x - b.x) < 1e-4f && std::fabs(a.y - b.y) < 1e-4f;
}

// Fighter 1 (group 1) and its target fighter 2 (group 2); the rest far away.
class Brain : public ArenaTest {
protected:
    void SetUp() override {
        ArenaTest::SetUp();
        for (PlayerBase* f : arena->fighters) {
            // Buffs the fighters already carry would reach into the test, so they are ended here;
            // the guard avoids a second cleanup of one that is done. The step1(0) after it runs a
            // buff walk without letting time pass.
            for (BuffBase* b : f->buffs)
                if (!b->isDone()) b->cleanup();
            f->step1(0);
            f->setPosition(3600, 2600);
        }
        // The cast is unchecked: fighter 1 of the arena has to be an AiPlayer.
        self = static_cast<AiPlayer*>(arena->fighters[1]);
        target = arena->fighters[2];
        self->setPosition(1000, 1000);
        arena->leader = arena->fighters[0];
        // The leader stands 1000 px straight up, so heading for it differs clearly from heading
        // for a pickup beside the fighter.
        arena->fighters[0]->setPosition(1000, 2000);
    }
    // Places the target `distance` px to the right and lets the targeting buff find it.
    void aim(float distance) {
        // Tests call this repeatedly, and an earlier case may have left the fighter walking, so
        // its movement and place are reset.
        self->moving = false;
        self->setPosition(1000, 1000);
        target->setPosition(1000 + distance, 1000);
        if (!self->findActiveBuff(BUFF_TARGET)) self->attachBuff(BUFF_TARGET);
        // Thirteen frames are about 0.43 s, in which the buff has to pick its target. A failing
        // ASSERT below leaves this helper but not the calling test.
        for (int i = 0; i < 13; ++i) self->step1(FRAME);
        ASSERT_TRUE(self->isTarget());
        ASSERT_EQ(self->targetId, 2);
    }
    // Empties the pickups, and the stage's props around the fighter's cell.
    void clearPickups() {
        for (auto& row : arena->pickupCells)
            for (auto& cell : row) cell.clear();
        // The fighter at (1000, 1000) is in cell (16, 16) and the scan reaches four cells each
        // way, 12 to 20, so clearing 10 to 22 covers it with a margin.
        for (int row = 10; row <= 22; ++row)
            for (int col = 10; col <= 22; ++col) arena->cellItems[row][col] = nullptr;
    }
    template <class T>
    T* pickup(int row, int col) {
        T* e = T::create();
        hold(e);
        // setIndex takes the column first, while the arena's grids are indexed by row first.
        e->setIndex(col, row);
        arena->pickupCells[row][col].push_back(e);
        return e;
    }
    // One decision that must choose a new direction.
    void chooseDirection() {
        // 1.7 s makes a new direction due. Zeroing distTime keeps the distance from being measured
        // in this call, so the FAR level set here is the one the decision uses.
        self->dirTime = 1.7f;
        self->distTime = 0;
        self->distLevel = AiBrain::FAR;
        self->think(*self, controls, FRAME);
    }

    AiPlayer* self = nullptr;
    PlayerBase* target = nullptr;
    RecordingControls controls;
};

}  // namespace

TEST(AiBrainRules, DistanceLevelsAtBodyScaleHalf) {
    struct Case {
        float distance;
        int level;
    };
    // The scale acts on the squared distance: at 0.5 a step is 38 * sqrt(0.5), about 26.87 px, not
    // 19. So 26 px is level 0 and 27 px level 1, 268 px is 9.97 steps and level 9, and 300 px,
    // 11.2 steps, is capped at 10.
    const Case cases[] = {{0, 0},   {26, 0},  {27, 1},   {40, 1},  {180, 6},
                          {200, 7}, {268, 9}, {269, 10}, {300, 10}};
    for (const Case& c : cases)
        EXPECT_EQ(AiBrain::distanceLevel(c.distance * c.distance, 0.5f), c.level)
            << c.distance << " px";
    // One step is 38 px at full scale.
    EXPECT_EQ(AiBrain::distanceLevel(37.9f * 37.9f, 1.0f), 0);
    EXPECT_EQ(AiBrain::distanceLevel(38 * 38, 1.0f), 1);
}

TEST(AiBrainRules, LeaderIsChasedMoreEagerlyAsTheClockRunsDown) {
    // The pairs sit on both sides of the limits: below 30 s the chance is 100, from 30 s it is 80,
    // from 60 s it is 60 and from 120 s it is 40.
    const std::pair<float, int> cases[] = {{25, 100}, {29.9f, 100}, {30, 80},  {59, 80},
                                           {60, 60},  {119, 60},    {120, 40}, {360, 40}};
    for (auto [remain, chance] : cases) EXPECT_EQ(AiBrain::chaseChance(remain), chance) << remain;
}

TEST(AiBrainRules, PickupScanOrderSkipsTheColumnBelow) {
    std::vector<std::pair<int, int>> probed;
    // The scan takes column then row, but the callback gets row then column. It starts in the
    // fighter's row and alternates one row up, one down; within a row it goes from the centre
    // outwards, right before left.
    AiBrain::scanCells(10, 20, [&](int row, int col) {
        probed.emplace_back(row, col);
        return false;
    });
    const std::vector<std::pair<int, int>> start = {
        {20, 10}, {20, 11}, {20, 9},  {20, 12}, {20, 8},  {20, 13}, {20, 7},  {20, 14}, {20, 6},
        {21, 10}, {21, 11}, {21, 9},  {21, 12}, {21, 8},  {21, 13}, {21, 7},  {21, 14}, {21, 6},
        {19, 11}, {19, 9},  {19, 12}, {19, 8},  {19, 13}, {19, 7},  {19, 14}, {19, 6},  {22, 10}};
    // The own row gives 9 cells, each of the four rows above 9, and each of the four below 8
    // because the centre column is left out: 77 in all.
    ASSERT_EQ(probed.size(), 9u + 4 * (9 + 8));
    std::vector<std::pair<int, int>> head(probed.begin(), probed.begin() + long(start.size()));
    EXPECT_EQ(head, start);
    for (auto [row, col] : probed) EXPECT_FALSE(row < 20 && col == 10) << row;

    // At the corner only cells inside the grid are probed; a true result stops the scan.
    int count = 0;
    AiBrain::scanCells(0, 0, [&](int row, int col) {
        EXPECT_TRUE(row >= 0 && col >= 0) << row << "," << col;
        return ++count == 7;
    });
    EXPECT_EQ(count, 7);
}

TEST_F(Brain, StepsOfDistanceDecideWalking) {
    struct Case {
        float distance;
        int level;
        bool walks;
    };
    for (Case c : {Case{26, 0, false}, Case{40, 1, false}, Case{180, 6, true}, Case{200, 7, true},
                   Case{300, 10, true}}) {
        aim(std::min(c.distance, 300.0f));
        // 0.2 s makes a new measurement due, so step3 replaces the old level before it decides
        // about walking.
        self->distTime = 0.2f;
        self->step3(FRAME);
        EXPECT_EQ(self->distLevel, c.level) << c.distance;
        EXPECT_EQ(self->moving, c.walks) << c.distance;
    }
}

TEST_F(Brain, AGemInTheCellWinsOverAMushroomBeforeIt) {
    clearPickups();
    // A mushroom found first does not end the search; a gem further on still replaces it.
    pickup<MushRoom>(16, 16);  // the fighter's own cell, first in scan order
    Gem* gem = pickup<Gem>(17, 18);
    chooseDirection();
    EXPECT_TRUE(self->foundGem);
    engine::Vec2 toGem =
        RotateCache::GetInstance()->DirNormalize(gem->getPosition() - self->getPosition());
    EXPECT_TRUE(near(controls.dir, toGem));
}

TEST_F(Brain, PickupProbeOfOneCell) {
    clearPickups();
    EXPECT_EQ(self->getEatProp(16, 16), nullptr) << "an empty cell";

    pickup<MushRoom>(16, 16);
    MushRoom* second = pickup<MushRoom>(16, 16);
    // Among ordinary pickups the last one in the cell wins, but a gem wins even with a mushroom
    // added after it.
    EXPECT_EQ(self->getEatProp(16, 16), second) << "the later pickup of the cell";
    EXPECT_FALSE(self->foundGem);
    Gem* gem = pickup<Gem>(16, 16);
    pickup<MushRoom>(16, 16);
    EXPECT_EQ(self->getEatProp(16, 16), gem);
    EXPECT_TRUE(self->foundGem);

    // A prop lying in the cell counts only when no pickup is there and it can be pulled in.
    Drumstick* prop = Drumstick::create();
    arena->addChild(prop);
    prop->setIndex(17, 16);
    arena->cellItems[16][17] = prop;
    EXPECT_EQ(self->getEatProp(16, 17), prop);
    pickup<MushRoom>(16, 17);
    EXPECT_NE(self->getEatProp(16, 17), prop);
    arena->pickupCells[16][17].clear();
    prop->onAttract(target);
    EXPECT_EQ(self->getEatProp(16, 17), nullptr) << "already on its way to someone";
}

TEST_F(Brain, MushroomStraightBelowIsNeverProbed) {
    clearPickups();
    // Rows 15 and 13 lie within the scan's reach, but column 16 is the one it skips below the
    // fighter.
    pickup<MushRoom>(15, 16);
    pickup<MushRoom>(13, 16);
    chooseDirection();
    engine::Vec2 toLeader = RotateCache::GetInstance()->DirNormalize(arena->leader->getPosition() -
                                                                     self->getPosition());
    EXPECT_TRUE(near(controls.dir, toLeader)) << "nothing found: head for the leader";
}

TEST_F(Brain, LastTwentyFiveSecondsEveryoneHuntsTheLeader) {
    clearPickups();
    pickup<MushRoom>(16, 17);
    arena->remainTime = 25;
    engine::Vec2 toLeader = RotateCache::GetInstance()->DirNormalize(arena->leader->getPosition() -
                                                                     self->getPosition());
    for (int i = 0; i < 50; ++i) {
        chooseDirection();
        ASSERT_TRUE(near(controls.dir, toLeader)) << "decision " << i;
    }
    // With time left, 40 % of such decisions go for the leader, the rest for the mushroom.
    arena->remainTime = 300;
    // At 300 s the chance is 40 percent, so about 400 of 1000 are expected. The standard deviation
    // is about 15, which makes the margin of 50 more than three of them.
    int chases = 0;
    for (int i = 0; i < 1000; ++i) {
        chooseDirection();
        chases += near(controls.dir, toLeader);
    }
    EXPECT_NEAR(chases, 400, 50);
}

TEST_F(Brain, ABlockedFighterDoesNotScanAndWandersAtRandom) {
    clearPickups();
    pickup<Gem>(16, 16);
    self->blocked = true;
    srand48(99);
    lrand48();  // the chase draw, unused here
    // The declarators are evaluated left to right, so the first draw is x and the second y, each
    // from -127 to 128 after the shift. The replay matches only while the brain draws in this same
    // order: chase, x, y.
    long a = lrand48() % 256, b = lrand48() % 256;
    engine::Vec2 expected =
        RotateCache::GetInstance()->DirNormalize(engine::Vec2(float(a - 127), float(b - 127)));
    srand48(99);
    self->dirTime = 0;  // blocked chooses at once
    self->think(*self, controls, FRAME);
    EXPECT_FALSE(self->foundGem);
    EXPECT_TRUE(near(controls.dir, expected));
    EXPECT_EQ(self->dirTime, 0);
}

TEST_F(Brain, TheLeaderNeverHeadsForItself) {
    clearPickups();
    // With no pickup and itself as leader, the fighter has nothing to head for and falls back to a
    // random direction.
    arena->leader = self;
    srand48(5);
    lrand48();
    long a = lrand48() % 256, b = lrand48() % 256;
    engine::Vec2 expected =
        RotateCache::GetInstance()->DirNormalize(engine::Vec2(float(a - 127), float(b - 127)));
    srand48(5);
    chooseDirection();
    EXPECT_TRUE(near(controls.dir, expected));
}

TEST_F(Brain, PunchChanceByBattleTypeAndParry) {
    struct Case {
        BATTLETYPE battle;
        bool parrying;
        int expected;  // of 1000 decisions
    };
    for (Case c : {Case{BATTLE_SINGLE, false, 650}, Case{BATTLE_SINGLE, true, 650},
                   Case{BATTLE_MULTI, false, 900}, Case{BATTLE_MULTI, true, 650}}) {
        testProfile()->setBattleType(c.battle);
        aim(100);
        target->parrying = c.parrying;
        RecordingControls out;
        int turns = 0;
        for (int i = 0; i < 1000; ++i) {
            // 0.6 s makes the punch decision due, while the forced level 3 is within punching
            // range. Zeroing dirTime keeps an ordinary change of direction from being mistaken for
            // turning away.
            self->attackTime = 0.6f;
            self->distLevel = 3;
            self->distTime = 0;
            self->dirTime = 0;
            engine::Vec2 before = out.dir;
            self->think(*self, out, FRAME);
            if (near(out.dir, -before)) {
                ++turns;
                EXPECT_TRUE(out.walking);
                EXPECT_EQ(self->dirTime, 0);
            }
            EXPECT_EQ(self->attackTime, 0);
        }
        EXPECT_NEAR(out.attacks, c.expected, 45) << c.battle << " parrying " << c.parrying;
        // A decision that does not punch reverses the direction instead, so the two counts must
        // add up to the number of decisions.
        EXPECT_EQ(out.attacks + turns, 1000);
        target->parrying = false;
    }
}

TEST_F(Brain, NoPunchBeyondStepSixAndNoRollWithin) {
    aim(100);
    for (int level = 0; level <= AiBrain::FAR; ++level) {
        RecordingControls out;
        // Punch and roll timers are both due, so the level alone decides: up to 6 the punch
        // decision is taken, from 7 on the roll.
        self->distLevel = level;
        self->distTime = 0;
        self->attackTime = 0.6f;
        self->rollTime = 2.1f;
        self->think(*self, out, FRAME);
        // Within step 6 every decision punches or turns away; both restart the timer.
        EXPECT_EQ(self->attackTime == 0, level <= 6) << level;
        EXPECT_EQ(out.rolls, level > 6 ? 1 : 0) << level;
    }
}

TEST_F(Brain, PropAndSecondSkillDecisionsByDistance) {
    aim(100);
    struct Case {
        int prop;            // kind bound with setSkill3
        const char* levels;  // per distance level 0..10: 'x' uses the prop
    };
    for (Case c : {Case{1, "..........x"}, Case{2, "xxxxxxxx..."}, Case{3, ".......xxx."}}) {
        self->setSkill3(c.prop);
        for (int level = 0; level <= AiBrain::FAR; ++level) {
            RecordingControls out;
            self->distLevel = level;
            self->distTime = 0;
            self->propTime = 2.1f;
            self->fleeing = false;
            self->think(*self, out, FRAME);
            EXPECT_EQ(out.props, c.levels[level] == 'x' ? 1 : 0) << c.prop << " at " << level;
            // The timer restarts even when the distance rules the prop out, so a refused prop also
            // waits for the next turn.
            EXPECT_EQ(self->propTime, 0);
            EXPECT_EQ(self->fleeing, c.prop == 3 && out.props == 1);
        }
    }
    // The prop is unbound so that it cannot take part in the skill cases.
    self->setSkill3(0);
    struct SkillCase {
        int skill;
        const char* levels;
    };
    for (SkillCase c : {SkillCase{9, "xxxxxxxx..."}, SkillCase{10, "xxxx......."}}) {
        self->setSkill2(c.skill);
        for (int level = 0; level <= AiBrain::FAR; ++level) {
            RecordingControls out;
            self->distLevel = level;
            self->distTime = 0;
            self->skillTime = 1.1f;
            self->rollTime = 1.0f;
            self->think(*self, out, FRAME);
            EXPECT_EQ(out.skills, c.levels[level] == 'x' ? 1 : 0) << c.skill << " at " << level;
            // A kick restarts the roll timer (which at step 7 runs on in the same frame).
            if (c.skill == 9 && out.skills) {
                EXPECT_LE(self->rollTime, FRAME) << "a kick resets the roll";
            }
        }
    }
}

TEST_F(Brain, AfterABombTheFighterRunsFromItsTarget) {
    // 220 px is 8.2 steps, level 8, which lies in the range 7 to 9 where prop 3 is used.
    aim(220);
    self->setSkill3(3);
    self->propTime = 2.1f;
    self->distTime = 0.2f;
    self->think(*self, controls, FRAME);
    ASSERT_TRUE(self->fleeing);
    self->dirTime = 0.4f;
    self->distTime = 0;
    self->think(*self, controls, FRAME);
    EXPECT_TRUE(near(controls.dir, -self->faceDir));
    // 1.6 s later it closes in again.
    for (int i = 0; i < 49; ++i) self->think(*self, controls, FRAME);
    EXPECT_FALSE(self->fleeing);
    self->dirTime = 0.4f;
    self->think(*self, controls, FRAME);
    EXPECT_TRUE(near(controls.dir, self->faceDir));
}

// A fighter knocked down in the frame of its decision must not take a step.
TEST_F(Brain, TurningAwayAsksTheMoveGate) {
    aim(100);
    long seed = 1;
    for (;; ++seed) {  // a seed whose first punch draw turns away
        srand48(seed);
        if (lrand48() % 100 >= 65) break;
    }
    for (bool down : {false, true}) {
        // Seeding again gives both passes the same draw, so both turn away and differ only in
        // knockedDown.
        srand48(seed);
        self->knockedDown = down;
        self->moveDir = engine::Vec2(0, 1);
        self->distLevel = 3;
        self->attackTime = 0.6f;
        self->distTime = 0;
        self->dirTime = 0;
        self->step3(FRAME);
        EXPECT_TRUE(near(self->moveDir, engine::Vec2(0, -1)));
        // The first pass leaves moving set, so in the second it has to be cleared, not just left
        // alone. The direction turns in both.
        EXPECT_EQ(self->moving, !down);
    }
}

// After a revive the target index is -1 while the targeting flag may still
// be set; nothing may read fighter -1.
TEST_F(Brain, StaleTargetIndexCountsAsNoTarget) {
    testProfile()->setBattleType(BATTLE_MULTI);
    aim(100);
    auto* targeting = static_cast<BTarget*>(self->findActiveBuff(BUFF_TARGET));
    self->targetId = -1;
    targeting->hasTarget = true;
    EXPECT_EQ(AiBrain::targetOf(*self), nullptr);
    // The measurement is due but has no target to measure to, so the level must become FAR,
    // although the target stood 100 px away.
    self->distTime = 0.2f;
    self->attackTime = 0.6f;
    self->think(*self, controls, FRAME);
    EXPECT_EQ(self->distLevel, AiBrain::FAR);
    // A punch decision in a multi battle asks whether the target parries.
    self->distLevel = 3;
    self->distTime = 0;
    self->attackTime = 0.6f;
    self->think(*self, controls, FRAME);
    EXPECT_EQ(self->attackTime, 0);
    self->retreat = true;
    self->retreatTime = 2;
    self->evaluateRetreat(*self, FRAME);
    EXPECT_TRUE(self->retreat) << "without a target the last verdict stands";
}

TEST_F(Brain, LowHealthRetreatChances) {
    testProfile()->setBattleType(BATTLE_MULTI);
    aim(100);
    struct Case {
        float share;  // of the health limit
        int targetWeight;
        int expected;  // of 1000 evaluations
    };
    // Half health never retreats. At 0.3 the chance is 75 percent and at 0.1 it is 90, but against
    // a target of weight 0 it drops to 15.
    for (Case c :
         {Case{0.3f, 100, 750}, Case{0.1f, 100, 900}, Case{0.1f, 0, 150}, Case{0.5f, 100, 0}}) {
        self->hp = self->hpLmt * c.share;
        target->weight = c.targetWeight;
        // Set once for all 1000 calls: each call past the time limit draws a new verdict,
        // otherwise the count would be 0 or 1000.
        self->retreatTime = 2;
        int retreats = 0;
        for (int i = 0; i < 1000; ++i) {
            self->evaluateRetreat(*self, FRAME);
            retreats += self->retreat;
        }
        EXPECT_NEAR(retreats, c.expected, 45) << c.share << " " << c.targetWeight;
    }
    // Not before 1.6 s alive in total.
    self->retreat = false;
    // The last case left the target's weight at 100, so past the limit each of these calls would
    // retreat with 90 percent chance.
    self->retreatTime = 1.5f;
    self->hp = self->hpLmt * 0.1f;
    for (int i = 0; i < 3; ++i) self->evaluateRetreat(*self, FRAME);
    EXPECT_FALSE(self->retreat);
}

TEST_F(Brain, RetreatTurnsFromTheTargetAndRolls) {
    aim(100);
    self->retreat = true;
    self->dirTime = 0.2f;
    self->rollTime = 2.1f;
    self->distTime = 0;
    // At level 3 a fighter does not roll otherwise; the retreat is what makes it roll this close.
    self->distLevel = 3;
    self->think(*self, controls, FRAME);
    EXPECT_TRUE(near(controls.dir, -self->faceDir));
    EXPECT_EQ(controls.rolls, 1);
}
