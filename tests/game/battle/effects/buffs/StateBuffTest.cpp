#include <gtest/gtest.h>

#include <algorithm>

#include "game/app/EventArgs.h"
#include "game/battle/effects/actions/UseBase.h"
#include "game/battle/effects/buffs/BTarget.h"
#include "game/battle/effects/buffs/BuffBase.h"
#include "game/battle/effects/items/ElementBase.h"
#include "game/battle/fighters/PlayerCommand.h"
#include "tests/game/battle/effects/EffectTestSupport.h"
#include "tests/game/battle/fighters/FighterTestSupport.h"

namespace {

using engine::Vec2;

using StateBuffTest = OwnerBuffTest;

TEST_F(StateBuffTest, AMoveLastsOneFrameAndWalksAlongTheMoveDirection) {
    owner->setMoveDir(Vec2(0, -1));
    BuffBase* move = owner->attachBuff(BUFF_MOVE);
    EXPECT_EQ(framesUntilGone(move), 1);
    // The fighter starts at (1000, 1000) and covers one frame's worth of getMoveSpd, so a second
    // frame of movement would fail here.
    EXPECT_EQ(owner->getPosition(), Vec2(1000, 1000 - owner->getMoveSpd()));
}

TEST_F(StateBuffTest, ARollMoves12Point8PixelsAFrameForThreeTenthsOfASecond) {
    owner->setMoveDir(Vec2(1, 0));
    BuffBase* roll = owner->attachBuff(BUFF_ROLL);
    EXPECT_TRUE(owner->rolling);
    // elapsed passes 0.3 s at the tenth frame; the nine before it move.
    EXPECT_EQ(framesUntilGone(roll), 10);
    EXPECT_FALSE(owner->rolling);
    // Nine moving frames give 9 * 12.8 = 115.2 pixels, so x ends near 1115.2; the tolerance
    // absorbs the rounding of repeated float additions.
    EXPECT_NEAR(owner->getPosition().x, 1000 + 9 * 12.8f, 1e-3);
    EXPECT_EQ(owner->getPosition().y, 1000);
}

TEST_F(StateBuffTest, AHealGivesTwelvePercentOfTheLimitOncePerSecondSixTimes) {
    owner->setHpLmt(1000);
    const float limit = owner->getHpLmt();
    owner->addHp(-owner->getHp() + 1);  // nearly empty
    ASSERT_FLOAT_EQ(owner->getHp(), 1);
    BuffBase* heal = owner->attachBuff(BUFF_ADD_BLOOD);
    EXPECT_FALSE(owner->isCanUseBlood());
    // Both casts drop fractions: a limit of 1010 gives 1010 * 0.12 = 121.2 and so a tick of 121.
    // Leaving out the outer cast would let the expected value drift from the whole points the heal
    // gives.
    const float tick = static_cast<float>(static_cast<int>(static_cast<int>(limit) * 0.12));
    for (int i = 0; i < 29; ++i) owner->step1(FRAME);
    EXPECT_FLOAT_EQ(owner->getHp(), 1) << "no heal before a full second";
    owner->step1(FRAME);
    EXPECT_FLOAT_EQ(owner->getHp(), 1 + tick);
    // The 30 frames already stepped count too. Six ticks one second apart take about 180 frames,
    // and the buff leaves the list on the frame after.
    EXPECT_EQ(30 + framesUntilGone(heal), 181);  // a little over 6 s
    EXPECT_FLOAT_EQ(owner->getHp(), 1 + 6 * tick);
    EXPECT_TRUE(owner->isCanUseBlood());
}

TEST_F(StateBuffTest, ACancelledHealStopsHealing) {
    owner->addHp(-owner->getHp() + 1);
    BuffBase* heal = owner->attachBuff(BUFF_ADD_BLOOD);
    heal->cleanup();
    // cleanup ends the effect at once, but the buff stays in the fighter's list until the next
    // frame removes it, hence 1 and not 0.
    EXPECT_EQ(framesUntilGone(heal), 1);
    for (int i = 0; i < 60; ++i) owner->step1(FRAME);
    EXPECT_FLOAT_EQ(owner->getHp(), 1);
}

TEST_F(StateBuffTest, ManaRegenerationRunsInTheBuffWalk) {
    owner->setMps(8.7f);
    owner->addMp(-owner->getMp());
    owner->attachBuff(BUFF_MP_REGEN);
    for (int i = 0; i < 29; ++i) owner->step1(FRAME);
    EXPECT_FLOAT_EQ(owner->getMp(), 0);
    owner->step1(FRAME);  // 30 float frames sum to just over one second
    // The rate is 8.7 but a second yields 8, because the fraction is dropped.
    EXPECT_FLOAT_EQ(owner->getMp(), 8);
}

// After a death the target flag must not outlive revive's target index -1:
// fighters read the fighter table at the target index whenever isTarget().
TEST_F(StateBuffTest, AReviveLeavesNoTargetBehind) {
    auto* target = static_cast<BTarget*>(owner->attachBuff(BUFF_TARGET));
    arena->fighters[2]->setPosition(1100, 1000);
    // Thirteen frames, about 0.43 s, give the scan time to pick up fighter 2, who stands 100
    // pixels away.
    for (int i = 0; i < 13; ++i) owner->step1(FRAME);
    ASSERT_TRUE(owner->isTarget());
    ASSERT_EQ(owner->targetId, 2);
    owner->alive = false;  // dead: the scan stops, the flag stays
    owner->step1(FRAME);
    owner->revive();
    EXPECT_EQ(owner->targetId, -1);
    EXPECT_FALSE(owner->isTarget());
    // The target buff is still attached and runs again after the revive. A target remembered
    // inside it could bring the flag back while the index is -1, so both sides are checked after
    // this frame.
    owner->step1(FRAME);
    EXPECT_FALSE(target->hasTarget);
    EXPECT_FALSE(owner->isTarget());
}

TEST_F(StateBuffTest, AThrowReleasesTheCarriedWeaponAfterItsWindUp) {
    struct Case {
        int prop;
        int element;
    };
    const Case cases[] = {{2, ELEM_FLY_HAMMER}, {3, ELEM_BOMB_THROWING}};
    owner->setMoveDir(Vec2(0, 1));
    for (const Case& c : cases) {
        owner->setSkill3(c.prop);
        ASSERT_NE(owner->skill3Use, nullptr) << c.prop;
        const std::size_t flying = arena->flyingElements.size();
        ASSERT_EQ(owner->skill3Use->use(), 1) << c.prop;
        // The wind-up is the buff that use() has just appended, so it has to be fetched before
        // another one is attached.
        BuffBase* wind = owner->buffs.back();
        for (int i = 0; i < 8; ++i) owner->step1(FRAME);
        EXPECT_NE(owner->skill3Use, nullptr) << "still carried during the wind-up";
        EXPECT_TRUE(owner->throwing);
        EXPECT_EQ(arena->flyingElements.size(), flying);
        owner->step1(FRAME);  // 0.3 s: released
        EXPECT_FALSE(attached(wind));
        EXPECT_FALSE(owner->throwing);
        EXPECT_EQ(owner->skill3Use, nullptr) << c.prop;
        ASSERT_EQ(arena->flyingElements.size(), flying + 1) << c.prop;
        ElementBase* weapon = arena->flyingElements.back();
        EXPECT_EQ(weapon->getType(), c.element);
        EXPECT_EQ(weapon->getPosition(), owner->getThrowPoint());
    }
}

TEST_F(StateBuffTest, AThrowCutShortByAHitReleasesNothing) {
    owner->setSkill3(2);
    UseBase* hammer = owner->skill3Use.get();
    ASSERT_EQ(hammer->use(), 1);
    for (int i = 0; i < 4; ++i) owner->step1(FRAME);
    EventArgs hit;
    hit.setString("att", "1.000000");
    ASSERT_EQ(owner->control(CMD_PUNCH3, &hit), 1);  // knocked down
    EXPECT_FALSE(owner->throwing);
    const std::size_t flying = arena->flyingElements.size();
    for (int i = 0; i < 10; ++i) owner->step1(FRAME);
    EXPECT_EQ(arena->flyingElements.size(), flying);
    EXPECT_EQ(owner->skill3Use.get(), hammer);
}

}  // namespace
