/*
 * Checks the buffs a fighter keeps for the whole match: the target scan, the mana regeneration and
 * the magnet. The scan tests place fighters by hand, call the buff's run() directly and read the
 * outcome from its hasTarget flag and from the owner's targetId and faceDir. Regeneration is
 * tested on a fighter without an arena. The last two tests cover how the three buffs are attached
 * on entering the stage and that they outlast death and revive.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/scene/Scene.h"
#include "game/app/RotateCache.h"
#include "game/battle/effects/buffs/BMsp.h"
#include "game/battle/effects/buffs/BTarget.h"
#include "game/battle/effects/buffs/Magnet.h"
#include "game/battle/fighters/AiPlayer.h"
#include "tests/game/battle/fighters/FighterTestSupport.h"

namespace {

using engine::Vec2;

// Fighter 1 (group 1) looks around; everybody else starts far away in a corner.
class TargetTest : public ArenaTest {
protected:
    void SetUp() override {
        ArenaTest::SetUp();
        // More than 2900 pixels from (1000, 1000), far beyond the sight limit of 480, so only
        // fighters a test moves can be seen.
        for (PlayerBase* f : arena->fighters) f->setPosition(3500, 2500);
        owner = arena->fighters[1];
        owner->setPosition(1000, 1000);
        // From the arena's pool and attached, as on entering the arena.
        target = static_cast<BTarget*>(owner->attachBuff(BUFF_TARGET));
        ASSERT_EQ(target->getType(), BUFF_TARGET);
    }
    // 0.41 s is the full scan interval, so one call from a timer at zero makes one scan.
    void scan() { target->run(0.41f); }

    PlayerBase* owner = nullptr;
    BTarget* target = nullptr;
};

TEST_F(TargetTest, NearestEnemyWithinSightBecomesTheTarget) {
    arena->fighters[4]->setPosition(1005, 1000);  // an ally, nearer: ignored
    arena->fighters[3]->setPosition(1300, 1000);
    arena->fighters[8]->setPosition(1000, 1200);
    // Enemy 3 is 300 pixels away and enemy 8 is 200, so 8 wins and the owner turns straight up.
    scan();
    EXPECT_TRUE(target->hasTarget);
    EXPECT_TRUE(owner->isTarget());
    EXPECT_EQ(owner->targetId, 8);
    EXPECT_EQ(owner->faceDir, Vec2(0, 1));
}

TEST_F(TargetTest, LaterSlotWinsATieAndExactly480PixelsCounts) {
    // Both enemies are exactly 480 away. The limit is inclusive, and an equal distance replaces
    // the earlier find, so slot 5 beats slot 3.
    arena->fighters[3]->setPosition(1480, 1000);
    arena->fighters[5]->setPosition(520, 1000);
    scan();
    EXPECT_EQ(owner->targetId, 5);
    EXPECT_EQ(owner->faceDir, Vec2(-1, 0));
}

TEST_F(TargetTest, DeadEnemiesAreNotTargeted) {
    arena->fighters[3]->setPosition(1100, 1000);
    arena->fighters[5]->setPosition(1050, 1000);
    arena->fighters[5]->alive = false;
    scan();
    EXPECT_EQ(owner->targetId, 3);
}

TEST_F(TargetTest, NobodyInSightClearsTheFlagButKeepsFacingAndId) {
    arena->fighters[3]->setPosition(1100, 1000);
    scan();
    ASSERT_EQ(owner->targetId, 3);
    // One pixel beyond sight. The id stays behind as a stale value, so hasTarget has to be checked
    // before targetId is used.
    arena->fighters[3]->setPosition(1481, 1000);
    scan();
    EXPECT_FALSE(target->hasTarget);
    EXPECT_EQ(owner->targetId, 3);
    EXPECT_EQ(owner->faceDir, Vec2(1, 0));
}

TEST_F(TargetTest, ScansEvery041SecondsAndWaitsWhileItCannotTarget) {
    arena->fighters[3]->setPosition(1100, 1000);
    // Two runs add up to 0.4 s, just short of the interval.
    target->run(0.2f);
    target->run(0.2f);
    EXPECT_FALSE(target->hasTarget);
    owner->knockedDown = true;
    target->run(0.5f);  // the timer does not advance
    EXPECT_FALSE(target->hasTarget);
    owner->knockedDown = false;
    // The 0.4 s gathered before the knockdown were kept, so 0.01 s more completes the interval and
    // the timer starts again from zero.
    target->run(0.01f);
    EXPECT_TRUE(target->hasTarget);
    EXPECT_EQ(target->timer, 0);
}

TEST_F(TargetTest, HeroSeesEnemiesOnlyWithin480Pixels) {
    PlayerBase* hero = arena->fighters[0];
    hero->setPosition(1000, 1000);
    arena->fighters[1]->setPosition(1200, 1000);  // enemy, near
    arena->fighters[2]->setPosition(1600, 1000);  // enemy, far
    arena->fighters[3]->setPosition(3000, 1000);  // ally, far
    // A separate buff on the stack, not in the hero's list; reset() makes the hero its owner.
    BTarget heroTarget;
    heroTarget.reset(hero);
    heroTarget.run(0.41f);
    EXPECT_TRUE(arena->fighters[1]->isVisible());
    EXPECT_FALSE(arena->fighters[2]->isVisible());
    EXPECT_TRUE(arena->fighters[3]->isVisible());
    arena->fighters[2]->setPosition(1300, 1000);
    heroTarget.run(0.41f);
    EXPECT_TRUE(arena->fighters[2]->isVisible());
}

TEST_F(FighterTest, ManaRegenGrantsTruncatedRateOncePerFullSecond) {
    PlayerBase* f = make<AiPlayer>();
    // The rate is cut to 8 per second: 100 - 50 = 50, then 58, then 66.
    f->setMps(8.7f);
    f->addMp(-50);
    BMsp regen;
    regen.reset(f);
    regen.run(0.5f);
    EXPECT_FLOAT_EQ(f->getMp(), 50);
    regen.run(0.5f);
    EXPECT_FLOAT_EQ(f->getMp(), 58);
    regen.run(2.5f);  // a long frame still grants once
    EXPECT_FLOAT_EQ(f->getMp(), 66);
    regen.cleanup();
    // A cleaned-up buff reports itself finished at once and grants nothing, even for five seconds.
    EXPECT_EQ(regen.run(5), 1);
    EXPECT_FLOAT_EQ(f->getMp(), 66);
}

TEST_F(ArenaTest, EnteringTheArenaAttachesTargetRegenAndMagnetInOrder) {
    engine::Scene* scene = engine::Scene::create();
    engine::Director::instance().runWithScene(scene);
    // The scene is already running, so adding the arena brings it on stage, and that attaches the
    // buffs.
    scene->addChild(arena);
    for (PlayerBase* f : arena->fighters) {
        std::vector<int> permanent;
        // Other buffs, such as the start's invulnerability, are filtered out. Comparing whole
        // lists catches a wrong order as well as a missing or doubled buff.
        for (BuffBase* b : f->buffs)
            if (b->getType() == BUFF_TARGET || b->getType() == BUFF_MP_REGEN ||
                b->getType() == BUFF_MAGNET)
                permanent.push_back(b->getType());
        EXPECT_EQ(permanent, (std::vector<int>{BUFF_TARGET, BUFF_MP_REGEN, BUFF_MAGNET}))
            << "fighter " << f->getId();
    }
}

TEST_F(ArenaTest, PermanentBuffsSurviveDeathAndRevive) {
    PlayerBase* f = arena->fighters[2];
    // This arena never goes on stage, so the test attaches the buffs itself.
    for (int type : {BUFF_TARGET, BUFF_MP_REGEN, BUFF_MAGNET}) f->attachBuff(type);
    f->alive = false;
    // One second of steps while dead, and another after the revive, gives the buff walk time to
    // drop anything that counts as finished.
    for (int i = 0; i < 30; ++i) f->step1(1.0f / 30);
    f->revive();
    for (int i = 0; i < 30; ++i) f->step1(1.0f / 30);
    for (int type : {BUFF_TARGET, BUFF_MP_REGEN, BUFF_MAGNET})
        EXPECT_NE(f->findActiveBuff(type), nullptr) << type;
}

}  // namespace
