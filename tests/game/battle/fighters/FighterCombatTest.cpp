#include "game/battle/fighters/FighterCombat.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "game/app/EventArgs.h"
#include "game/battle/effects/actions/UseBase.h"
#include "game/battle/effects/buffs/BuffBase.h"
#include "game/battle/effects/items/Gem.h"
#include "game/battle/effects/weapons/Tornado.h"
#include "game/battle/fighters/AiPlayer.h"
#include "game/battle/fighters/PlayerCommand.h"
#include "tests/game/battle/fighters/FighterTestSupport.h"

namespace {

// Ends every buff a fighter carries (the revive's invulnerability above all)
// and hands them back, so that the next command meets an open gate.
void settle(PlayerBase* f) {
    // Buffs that are already done are skipped, so none is ended twice.
    for (BuffBase* b : f->buffs)
        if (!b->isDone()) b->cleanup();
    // A step of zero seconds processes the ended buffs without letting any time pass.
    f->step1(0);
}

// A damage command that cannot be refused by a fighter that is settled.
int strike(PlayerBase* victim, float att) {
    EventArgs args;
    args.setFloat("att", att);
    return victim->control(CMD_SPIN_HIT, &args);
}

class CombatArena : public ArenaTest {
protected:
    void SetUp() override {
        ArenaTest::SetUp();
        // Has to come after the base SetUp, which provides the arena and its fighters.
        for (PlayerBase* f : arena->fighters) settle(f);
    }
    PlayerBase* fighter(int id) { return arena->fighters[id]; }
    // Hit by `attacker`, credited as every sender does after an accepted command.
    void hit(int victim, int attacker, float att) {
        // A failed ASSERT leaves only this helper: the credit is skipped, but the calling test
        // runs on.
        ASSERT_EQ(strike(fighter(victim), att), 1);
        fighter(victim)->assistCount(attacker);
    }
    // One point more than the health left is needed, because a fighter at exactly zero stays
    // alive.
    void kill(int victim, int attacker) { hit(victim, attacker, fighter(victim)->getHp() + 1); }
};

}  // namespace

TEST_F(CombatArena, HealthBelowZeroKillsExactlyZeroDoesNot) {
    PlayerBase* f = fighter(4);
    // addHp takes a difference, so this brings the health to 100 whatever it was.
    f->addHp(100 - f->getHp());
    strike(f, 100);
    EXPECT_FLOAT_EQ(f->getHp(), 0);
    EXPECT_TRUE(f->alive);
    f->addHp(100);
    // 100 - 100.5 is below zero, which kills; the health still reads 0 afterwards, not -0.5.
    strike(f, 100.5f);
    EXPECT_FLOAT_EQ(f->getHp(), 0);
    EXPECT_FALSE(f->alive);
    EXPECT_NE(f->findActiveBuff(BUFF_DEATH), nullptr);
    // The fatal blow starts no knock reaction.
    EXPECT_EQ(f->findActiveBuff(BUFF_ATTACKED_BACK), nullptr);
}

TEST(FighterCombat, GemCountAndShareFollowTheDroppedWeight) {
    struct Case {
        int weight;
        float ratio;
        int count, per;
    };
    // The share is weight times ratio, and per is that share divided by count, rounded down: 3000
    // * 0.35 = 1050, and 1050 / 11 gives 95.
    const Case cases[] = {
        {1000, 0.35f, 5, 70},                         // 350 is not above 350
        {0, 0.35f, 2, 0},                             // nothing to drop
        {20, 0.5f, 2, 5},                             // multi battle
        {146, 0.35f, 3, 17},                          // 51.1 is above 50
        {3000, 0.35f, 11, 95},                        // 1050 is above 850
        {2000, 0.5f, 11, 90},  {1600, 0.35f, 8, 70},  // 560 is above 550
    };
    for (const Case& c : cases) {
        FighterCombat::GemDrop drop = FighterCombat::gemDrop(c.weight, c.ratio);
        EXPECT_EQ(drop.count, c.count) << "weight " << c.weight;
        EXPECT_EQ(drop.per, c.per) << "weight " << c.weight;
    }
    EXPECT_FALSE(FighterCombat::gemDrop(20, 0.35f).scatters());  // 7 / 2 = 3 points each
    // 24 * 0.35 = 8.4, which over two gems leaves 4 points each; together with the line above this
    // sets the limit between 3 and 4.
    EXPECT_TRUE(FighterCombat::gemDrop(24, 0.35f).scatters());
}

namespace {

struct DeathCase {
    BATTLETYPE battle;
    int weight;
    std::size_t gems;
    // Both bounds are inclusive, and have no effect in rows that expect no gems.
    int lowest, highest;  // gem values
    int weightAfter;
};

class DeathDrop : public CombatArena, public ::testing::WithParamInterface<DeathCase> {};

}  // namespace

TEST_P(DeathDrop, DyingScattersGemsAndLosesTheShare) {
    const DeathCase& c = GetParam();
    PlayerBase* victim = fighter(4);
    // The battle type only picks the ratio here; the arena itself is not switched to another mode.
    victim->dropRatio = c.battle == BATTLE_MULTI ? 0.5f : 0.35f;
    victim->weight = c.weight;
    victim->setPosition(1200, 900);
    // Only gems added from this index on belong to this death.
    std::size_t before = arena->droppedGems.size();
    kill(4, 2);
    ASSERT_EQ(arena->droppedGems.size() - before, c.gems);
    // The loss is the share itself: 1000 - 350 = 650, and 20 - 7 = 13 even though no gem fell.
    EXPECT_EQ(victim->weight, c.weightAfter);
    std::vector<Gem*> gems;
    for (std::size_t i = before; i < arena->droppedGems.size(); ++i)
        gems.push_back(static_cast<Gem*>(arena->droppedGems[i]));
    for (Gem* gem : gems) {
        EXPECT_GE(gem->getConCnt(), c.lowest);
        EXPECT_LE(gem->getConCnt(), c.highest);
        // Checked before any step, while the gems still lie where the victim died.
        EXPECT_EQ(gem->getPosition(), engine::Vec2(1200, 900));
        EXPECT_TRUE(gem->isVisible());
    }
    // The first half falls to the left, the rest to the right.
    for (int frame = 0; frame < 10; ++frame)
        for (Gem* gem : gems) gem->step(1.0f / 30);
    // With an odd count the right side gets one more: of 5 gems, 0 and 1 go left and 2 to 4 go
    // right.
    for (std::size_t i = 0; i < gems.size(); ++i) {
        bool left = i < gems.size() / 2;
        EXPECT_EQ(gems[i]->getPositionX() < 1200, left) << "gem " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Weights, DeathDrop,
    ::testing::Values(DeathCase{BATTLE_SINGLE, 1000, 5, 70, 104, 650},
                      DeathCase{BATTLE_SINGLE, 0, 0, 0, 0, 0},
                      DeathCase{BATTLE_MULTI, 20, 2, 5, 6, 10},
                      // 3 points a gem is too little: none, but the share is still lost.
                      DeathCase{BATTLE_SINGLE, 20, 0, 0, 0, 13}));

TEST_F(CombatArena, KillerGetsTheKillOthersInTheWindowAnAssist) {
    hit(1, 3, 10);
    hit(1, 5, 10);
    hit(1, 3, 10);
    // Fighter 3 also hit earlier, yet gets only the kill; its own hits must not count as an assist
    // too.
    kill(1, 3);
    EXPECT_EQ(fighter(3)->killCnt, 1);
    EXPECT_EQ(fighter(3)->assistCnt, 0);
    EXPECT_EQ(fighter(5)->assistCnt, 1);
    EXPECT_EQ(fighter(1)->deathCnt, 1);
    EXPECT_TRUE(arena->firstBlood);
}

TEST_F(CombatArena, AssistWindowClosesAfterSixQuietSeconds) {
    hit(1, 5, 10);
    // 179 frames at 30 per second are about 5.97 seconds, just inside the window.
    for (int frame = 0; frame < 179; ++frame) fighter(1)->step1(1.0f / 30);
    hit(1, 8, 10);  // a hit inside the window keeps it open for everybody
    for (int frame = 0; frame < 179; ++frame) fighter(1)->step1(1.0f / 30);
    // Fighter 5's hit is nearly 12 seconds old by now; its assist holds only because fighter 8's
    // hit renewed the window.
    kill(1, 2);
    EXPECT_EQ(fighter(5)->assistCnt, 1);
    EXPECT_EQ(fighter(8)->assistCnt, 1);

    hit(7, 5, 10);
    // 181 frames are about 6.03 seconds, just past the window.
    for (int frame = 0; frame < 181; ++frame) fighter(7)->step1(1.0f / 30);
    kill(7, 2);
    EXPECT_EQ(fighter(5)->assistCnt, 1) << "no assist after six quiet seconds";
    EXPECT_EQ(fighter(2)->killCnt, 2);
}

// A bomb blast has no group test: its thrower and the thrower's allies get
// hurt too. Such a blow earns nothing, and a death by it has no killer.
TEST_F(CombatArena, OwnSideBlowsEarnNoCredit) {
    hit(1, 1, 10);  // its own bomb
    hit(1, 4, 10);  // an ally's bomb
    EXPECT_TRUE(fighter(1)->recentAttackers.empty());
    hit(1, 2, 10);
    kill(1, 1);
    EXPECT_EQ(fighter(1)->killCnt, 0);
    EXPECT_EQ(fighter(1)->deathCnt, 1);
    EXPECT_EQ(fighter(1)->unclaimedDeathCnt, 1);
    // Fighter 2 is on another side, so its earlier hit earns an assist even though the death has
    // no killer.
    EXPECT_EQ(fighter(2)->assistCnt, 1);
    EXPECT_FALSE(arena->firstBlood) << "a suicide is no first blood";
    kill(7, 4);
    EXPECT_EQ(fighter(4)->killCnt, 0);
    EXPECT_EQ(fighter(7)->unclaimedDeathCnt, 1);
}

TEST_F(CombatArena, ParryCounterThatKillsCreditsTheParrier) {
    // Everyone is moved far off first, so that only the two placed below stand within reach of
    // each other.
    for (PlayerBase* f : arena->fighters) f->setPosition(3000, 2500);
    PlayerBase* puncher = fighter(1);
    PlayerBase* parrier = fighter(2);
    puncher->setPosition(1000, 500);
    puncher->moveDir = engine::Vec2(1, 0);
    parrier->setPosition(1040, 500);
    parrier->parrying = true;
    // With 10 health left the counter is sure to be tested as a fatal blow.
    puncher->addHp(10 - puncher->getHp());
    ASSERT_EQ(puncher->attackUse->use(), 1);
    // Only the puncher is stepped, for 20 frames at most, so its death has to come out of its own
    // punch.
    for (int frame = 0; frame < 20 && puncher->alive; ++frame) puncher->step1(1.0f / 30);
    EXPECT_FALSE(puncher->alive);
    EXPECT_EQ(parrier->killCnt, 1);
    EXPECT_EQ(puncher->deathCnt, 1);
    EXPECT_FALSE(parrier->parrying) << "the counter ends the parry";
}

TEST_F(CombatArena, LandedHitsFeedTheAttackersSkills) {
    PlayerBase* f = fighter(1);
    f->skillLvl[3] = 2;  // Energy Drain
    f->skillLvl[8] = 1;  // Lifesteal
    // Emptying the mana makes the later reading the pure gain, and the lost health leaves room for
    // the heal below the limit.
    f->addMp(-f->getMp());
    f->addHp(-1000);
    float hp = f->getHp();
    f->hitSomeone(200);
    EXPECT_FLOAT_EQ(f->getMp(), 32);
    EXPECT_FLOAT_EQ(f->getHp(), hp + 50);
}

TEST_F(CombatArena, ASpinTakesThePlaceOfATornadoButItsHitsLaunchThem) {
    PlayerBase* f = fighter(1);
    f->skillLvl[4] = 1;  // Vortex Slash
    f->skillLvl[2] = 1;  // Tornado
    f->attDir = engine::Vec2(1, 0);
    std::size_t flying = arena->flyingElements.size();
    // With both skills learnt the first hit starts the spin and launches nothing.
    f->hitSomeone(100);
    EXPECT_NE(f->findActiveBuff(BUFF_ROTATE_HIT), nullptr);
    EXPECT_EQ(arena->flyingElements.size(), flying);
    f->spinning = true;  // the spin's own hits
    f->hitSomeone(100);
    // Must stop the test on failure, since back() below needs the new element.
    ASSERT_EQ(arena->flyingElements.size(), flying + 1);
    auto* tornado = static_cast<Tornado*>(arena->flyingElements.back());
    EXPECT_EQ(tornado->getType(), ELEM_TORNADO);
    EXPECT_EQ(tornado->getOwner(), f);
    EXPECT_EQ(tornado->getPosition(), f->getTorPoint());
    EXPECT_EQ(tornado->getDirection(), engine::Vec2(1, 0));
    // Still one: a hit made while spinning does not start a second spin.
    EXPECT_EQ(f->countActiveBuffs(BUFF_ROTATE_HIT), 1);
}

TEST_F(CombatArena, SpeedBoostIsOneBuffPerFighter) {
    PlayerBase* f = fighter(1);
    f->skillLvl[5] = 1;
    f->hitSomeone(100);
    f->hitSomeone(100);
    EXPECT_EQ(f->countActiveBuffs(BUFF_HIT_ADD_SPEED), 1);
}

TEST_F(FighterTest, PunchChainAdvancesOnlyWhileAPunchIsQueued) {
    PlayerBase* f = make<AiPlayer>();
    auto queue = [f](int n) {
        for (BuffBase* b : f->buffs)
            if (b->getType() == BUFF_ATTACK) b->cleanup();
        for (int i = 0; i < n; ++i) {
            f->buffs.attach(std::make_unique<BuffBase>(BUFF_ATTACK))->reset(f);
        }
    };
    struct Case {
        int from, queued, to;
    };
    const Case cases[] = {{0, 2, 1}, {1, 2, 2}, {2, 2, 0}, {0, 1, 0}, {1, 0, 0}};
    for (const Case& c : cases) {
        queue(c.queued);
        f->attNum = c.from;
        f->addAttNum();
        EXPECT_EQ(f->attNum, c.to) << "from " << c.from << " with " << c.queued << " punches";
    }
    f->attNum = 2;
    f->resetAttNum();
    EXPECT_EQ(f->attNum, 0);
}
