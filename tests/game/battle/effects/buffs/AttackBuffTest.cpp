/*
 * Checks the punch buff frame by frame: when it hits and ends, how presses queue into a chain,
 * what cancels it and whom it hits. Punches are pressed through AttackUse, and the owner's step1
 * then runs them one frame at a time. The chain position is kept in the owner's attNum, which the
 * timing tests both set and read. The hit tests take a snapshot of the hit points, let one punch
 * reach its hit frame and compare, so the snapshot has to come before the punch.
 */
#include "game/battle/effects/buffs/AttackBuff.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "game/app/EventArgs.h"
#include "game/battle/effects/actions/AttackUse.h"
#include "game/battle/fighters/PlayerCommand.h"
#include "tests/game/battle/effects/EffectTestSupport.h"
#include "tests/game/battle/fighters/FighterTestSupport.h"

namespace {

using engine::Vec2;

// Fighter 1 (group 1) punches to the right; its allies are 4 and 7, every
// other slot is an enemy. Everybody starts far away.
class PunchTest : public OwnerBuffTest {
protected:
    void SetUp() override {
        OwnerBuffTest::SetUp();
        owner->setMoveDir(Vec2(1, 0));
    }
    void placeInReach(int slot) { arena->fighters[slot]->setPosition(1040, 1000); }

    // Returns null when the use refuses the press. An accepted press must add exactly one buff at
    // the back of the owner's list, which is where the punch is then picked up.
    AttackBuff* press() {
        std::size_t before = owner->buffs.size();
        if (!AttackUse(owner).use()) return nullptr;
        EXPECT_EQ(owner->buffs.size(), before + 1);
        return dynamic_cast<AttackBuff*>(owner->buffs.back());
    }
    // Frames until the punch has hit (its hit frame included).
    int framesUntilHit(const AttackBuff* punch) {
        int frames = 0;
        // Also stops when the buff has left the owner, and after 100 frames, so a punch that never
        // hits fails its test instead of hanging it.
        while (!punch->isPastHit() && attached(punch) && frames < 100) {
            owner->step1(FRAME);
            ++frames;
        }
        return frames;
    }
};

TEST_F(PunchTest, EachChainStepHitsAndEndsInTheFramesOfItsTimings) {
    struct Case {
        int chainIndex;
        int hitFrame;  // counted from the frame in which the punch starts
        int endFrame;
    };
    // hit after 0.42 / 0.43 / 0.44 s, end after 0.71 / 0.62 / 0.68 s at 1/30 s frames.
    const Case cases[] = {{0, 14, 23}, {1, 14, 20}, {2, 15, 22}};
    // Each count is one frame more than the time alone needs. For chain index 0, 0.42 s is passed
    // after 13 frames of 1/30 s and the table says 14; 0.71 s is passed after 22 and the table
    // says 23.
    for (const Case& c : cases) {
        // The index has to be set before the press. The previous round has waited until its punch
        // was gone, so this press starts a new punch and queues behind nothing.
        owner->attNum = c.chainIndex;
        AttackBuff* punch = press();
        ASSERT_NE(punch, nullptr);
        int hit = framesUntilHit(punch);
        EXPECT_EQ(hit, c.hitFrame) << "chain " << c.chainIndex;
        // The second count goes on from the hit frame, so the sum is the full length of the punch.
        EXPECT_EQ(hit + framesUntilGone(punch), c.endFrame) << "chain " << c.chainIndex;
        EXPECT_EQ(owner->attNum, 0) << "a lone punch returns the chain to its start";
    }
}

TEST_F(PunchTest, ASecondPressIsRefusedBeforeTheHitAndQueuesTheNextPunchAfterIt) {
    AttackBuff* first = press();
    ASSERT_NE(first, nullptr);
    // Five frames are well short of the hit in frame 14, so the next press has to be refused.
    for (int i = 0; i < 5; ++i) owner->step1(FRAME);
    EXPECT_TRUE(first->isStarted());
    EXPECT_EQ(press(), nullptr);
    framesUntilHit(first);
    // Past the hit the press is accepted: the new buff is attached at once but stays unstarted
    // until the first one ends.
    AttackBuff* second = press();
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(owner->isHaveNextAttack());
    owner->step1(FRAME);
    EXPECT_FALSE(second->isStarted()) << "waits while the first punch plays";
    framesUntilGone(first);
    EXPECT_EQ(owner->attNum, 1);
    EXPECT_TRUE(second->isStarted()) << "starts in the frame the first one ends";
    // The second punch runs with the timings of chain index 1.
    EXPECT_EQ(framesUntilHit(second), 13);
    // For chain index 1 the table above gives 14 and 20 frames. The starting frame was already
    // spent as the last frame of the first punch, which leaves 13 to the hit, and 20 - 14 = 6 more
    // to the end.
    EXPECT_EQ(framesUntilGone(second), 6);
    EXPECT_EQ(owner->attNum, 0);
}

TEST_F(PunchTest, ThreeQueuedPunchesWalkTheChainToItsLastStep) {
    AttackBuff* punch = press();
    // Each round presses again after the current hit and then lets that punch end, which moves
    // attNum to 1 and then to 2.
    for (int step = 1; step <= 2; ++step) {
        framesUntilHit(punch);
        AttackBuff* next = press();
        ASSERT_NE(next, nullptr);
        framesUntilGone(punch);
        EXPECT_EQ(owner->attNum, step);
        punch = next;
    }
    // Nothing is queued behind the third punch, so its end takes the chain back to 0.
    framesUntilGone(punch);
    EXPECT_EQ(owner->attNum, 0);
}

TEST_F(PunchTest, AKnockDownCancelsTheWholeChainAndReturnsItToItsStart) {
    AttackBuff* first = press();
    framesUntilHit(first);
    AttackBuff* second = press();
    ASSERT_NE(second, nullptr);
    EventArgs hit;
    hit.setString("att", "1.000000");
    ASSERT_EQ(owner->control(CMD_PUNCH3, &hit), 1);
    // Both the playing and the queued punch are done as soon as the command returns, before a
    // frame has run; they are gone from the owner's list after the next step.
    EXPECT_TRUE(first->isDone());
    EXPECT_TRUE(second->isDone());
    EXPECT_EQ(owner->attNum, 0);
    EXPECT_FALSE(owner->isAttacking());
    owner->step1(FRAME);
    EXPECT_FALSE(attached(first));
    EXPECT_FALSE(attached(second));
}

TEST_F(PunchTest, StartingAPunchEndsARoll) {
    owner->mp = 100;
    BuffBase* roll = owner->attachBuff(BUFF_ROLL);
    ASSERT_TRUE(owner->rolling);
    ASSERT_NE(press(), nullptr);
    // The roll was attached first and so comes before the punch in the list. When the punch starts
    // and ends it, the roll's turn in this frame is already over, hence the second step below.
    owner->step1(FRAME);
    EXPECT_FALSE(owner->rolling);
    EXPECT_TRUE(roll->isDone());
    owner->step1(FRAME);
    EXPECT_FALSE(attached(roll)) << "recycled at its next run";
}

TEST_F(PunchTest, APunchAimsAtTheTargetWhenItHasOne) {
    owner->attachBuff(BUFF_TARGET);
    arena->fighters[2]->setPosition(1000, 1300);       // enemy above
    // 13 frames make 0.433 s, the first whole frame past 0.41 s; 12 frames make only 0.4 s.
    for (int i = 0; i < 13; ++i) owner->step1(FRAME);  // one 0.41 s scan
    ASSERT_TRUE(owner->isTarget());
    press();
    owner->step1(FRAME);
    // The move direction is still to the right, so an upward attack direction can only come from
    // the target.
    EXPECT_EQ(owner->attDir, Vec2(0, 1));
}

// One punch of chain index 0 at a crowd; returns the owner's punch.
class PunchHitTest : public PunchTest {
protected:
    // Stops in the hit frame, so the hit points are read before any later frame can change them.
    AttackBuff* punchOnce() {
        AttackBuff* punch = press();
        framesUntilHit(punch);
        return punch;
    }
    // Positive for a loss. Without a call to remember() before the punch it would compare with
    // zero.
    float damageOf(int slot) const { return hpBefore[slot] - arena->fighters[slot]->getHp(); }
    void remember() {
        for (int i = 0; i < FIGHTER_COUNT; ++i) hpBefore[i] = arena->fighters[i]->getHp();
    }
    float hpBefore[FIGHTER_COUNT] = {};
};

TEST_F(PunchHitTest, OnlyTheFirstAcceptingEnemyInSlotOrderIsHit) {
    // Slot 5 is placed before slot 2 to show that the slot number decides, not the order of
    // placing.
    placeInReach(5);
    placeInReach(2);
    remember();
    const float att = owner->getAtt();
    AttackBuff* punch = punchOnce();
    EXPECT_TRUE(punch->isHitLanded());
    EXPECT_NEAR(damageOf(2), static_cast<float>(att * 0.31), 1e-3);
    EXPECT_EQ(damageOf(5), 0);
}

TEST_F(PunchHitTest, AnEnemyThatRefusesDoesNotStopThePunch) {
    placeInReach(2);
    placeInReach(5);
    // Slot 2 is met first and takes nothing, so the punch has to go on to slot 5.
    arena->fighters[2]->invulnerable = true;
    remember();
    EXPECT_TRUE(punchOnce()->isHitLanded());
    EXPECT_EQ(damageOf(2), 0);
    EXPECT_GT(damageOf(5), 0);
}

TEST_F(PunchHitTest, NobodyInReachLandsNothing) {
    remember();
    EXPECT_FALSE(punchOnce()->isHitLanded());
    for (int i = 0; i < FIGHTER_COUNT; ++i) EXPECT_EQ(damageOf(i), 0) << i;
}

TEST_F(PunchHitTest, AParryingEnemyCountersTheAttackerAndNobodyElseIsHit) {
    PlayerBase* parrier = arena->fighters[2];
    placeInReach(2);
    placeInReach(5);
    parrier->parrying = true;
    remember();
    // The counter uses the parrier's attack cut to a whole number, times 1.2 at level 0 of skill
    // 10 and 1.5 at level 1. It is worked out before the punch, from the state the parrier is in
    // when struck.
    const float counter = static_cast<float>(static_cast<int>(parrier->getAtt())) *
                          static_cast<float>(parrier->getSkillLvl(10) * 0.3 + 1.2);
    AttackBuff* punch = punchOnce();
    EXPECT_FALSE(punch->isHitLanded());
    EXPECT_FALSE(parrier->parrying);
    // Slot 1 is the attacker itself: the damage goes back to it, and slot 5 is spared although it
    // is in reach.
    EXPECT_NEAR(damageOf(1), counter, 1e-3);
    EXPECT_EQ(damageOf(2), 0);
    EXPECT_EQ(damageOf(5), 0);
}

TEST_F(PunchHitTest, AlliesInReachAreShovedAndTheEnemyIsStillHit) {
    placeInReach(4);
    placeInReach(5);
    remember();
    EXPECT_TRUE(punchOnce()->isHitLanded());
    PlayerBase* ally = arena->fighters[4];
    EXPECT_EQ(damageOf(4), 0);
    EXPECT_GT(damageOf(5), 0);
    int shoves = 0;
    // The comparison adds 1 for each shove buff and 0 for any other.
    for (BuffBase* b : ally->buffs) shoves += b->getType() == BUFF_TEAM_PUSH;
    EXPECT_EQ(shoves, 1) << "both squares overlap the ally; the second shove is refused";
}

}  // namespace
