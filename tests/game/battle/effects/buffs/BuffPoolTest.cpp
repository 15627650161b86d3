#include <gtest/gtest.h>

#include <typeinfo>
#include <vector>

#include "game/battle/effects/buffs/AirUp.h"
#include "game/battle/effects/buffs/BHAddSpeed.h"
#include "game/battle/effects/buffs/BMsp.h"
#include "game/battle/effects/buffs/BTAddSpeed.h"
#include "game/battle/effects/buffs/BUAddSpeed.h"
#include "game/battle/effects/buffs/BuffFactory.h"
#include "game/battle/effects/buffs/GroundSpike.h"
#include "game/battle/effects/buffs/HitAddSpeed.h"
#include "game/battle/effects/buffs/HookHit.h"
#include "game/battle/effects/buffs/LightingBall.h"
#include "tests/game/battle/fighters/FighterTestSupport.h"
#include "tests/game/data/LogCapture.h"

namespace {

// The numbers with a working class build it; the reserved numbers of the
// inert classes, like any number outside the table, build a plain buff
// numbered 0. Nothing is logged for any number.
TEST(BuffFactoryTest, EachNumberYieldsItsWorkingClassOrAPlainBuffNumberedZero) {
    struct Case {
        int number;
        int carried;  // the number of the buff built
    };
    std::vector<Case> cases;
    for (int n = BUFF_NONE; n <= BUFF_THROW; ++n) cases.push_back({n, n});
    for (int reserved : {BUFF_GROUND_SPIKE, BUFF_LIGHTING_BALL, BUFF_HOOK_HIT, BUFF_AIR_UP,
                         BUFF_T_ADD_SPEED, BUFF_U_ADD_SPEED})
        cases[std::size_t(reserved)].carried = BUFF_NONE;
    for (int outside : {-1, 24, 1000}) cases.push_back({outside, BUFF_NONE});
    LogCapture log;
    for (const Case& c : cases) {
        BuffBase* buff = BuffFactory::make(c.number);
        EXPECT_EQ(buff->getType(), c.carried) << c.number;
        if (c.carried == BUFF_NONE) {
            EXPECT_EQ(typeid(*buff), typeid(BuffBase)) << c.number;
        }
        delete buff;
    }
    EXPECT_TRUE(log.lines.empty()) << log.lines.front();
    BuffBase* twelve = BuffFactory::make(BUFF_HIT_ADD_SPEED);
    EXPECT_EQ(typeid(*twelve), typeid(HitAddSpeed));  // not its inert twin BHAddSpeed
    delete twelve;
}

TEST(BuffFactoryTest, TheInertClassesCarryTheirNumbersAndFinishAtOnce) {
    struct Case {
        BuffBase* buff;
        int number;
    };
    const Case cases[] = {
        {new GroundSpike, BUFF_GROUND_SPIKE}, {new LightingBall, BUFF_LIGHTING_BALL},
        {new HookHit, BUFF_HOOK_HIT},         {new AirUp, BUFF_AIR_UP},
        {new BTAddSpeed, BUFF_T_ADD_SPEED},   {new BUAddSpeed, BUFF_U_ADD_SPEED},
        {new BHAddSpeed, BUFF_HIT_ADD_SPEED},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.buff->getType(), c.number);
        c.buff->reset(nullptr);
        EXPECT_FALSE(c.buff->isDone()) << c.number;
        EXPECT_EQ(c.buff->run(1.0f / 30), 1) << c.number;
        c.buff->cleanup();
        EXPECT_TRUE(c.buff->isDone()) << c.number;
        delete c.buff;
    }
}

class BuffPoolTest : public ArenaTest {};

TEST_F(BuffPoolTest, PoolsAreLastInFirstOutAndHandOutStaleFields) {
    BuffBase* first = arena->produceBuff(BUFF_MP_REGEN);
    BuffBase* second = arena->produceBuff(BUFF_MP_REGEN);
    ASSERT_NE(first, second);
    static_cast<BMsp*>(first)->timer = 0.75f;
    arena->recycleBuff(first);
    arena->recycleBuff(second);
    EXPECT_EQ(arena->produceBuff(BUFF_MP_REGEN), second);
    BuffBase* again = arena->produceBuff(BUFF_MP_REGEN);
    ASSERT_EQ(again, first);
    EXPECT_FLOAT_EQ(static_cast<BMsp*>(again)->timer, 0.75f);  // reset() is the caller's
    delete first;
    delete second;
}

TEST_F(BuffPoolTest, RecyclingGoesToThePoolOfTheBuffsOwnNumber) {
    BuffBase* roll = arena->produceBuff(BUFF_ROLL);
    arena->recycleBuff(roll);
    BuffBase* punch = arena->produceBuff(BUFF_ATTACK);
    EXPECT_NE(punch, roll);
    EXPECT_EQ(arena->produceBuff(BUFF_ROLL), roll);
    delete roll;
    delete punch;
}

TEST_F(BuffPoolTest, AnUnknownNumberGetsAPoolEntryButItsPlainBuffGoesToPoolZero) {
    BuffBase* plain = arena->produceBuff(99);
    EXPECT_EQ(plain->getType(), BUFF_NONE);
    EXPECT_EQ(arena->buffPool.count(99), 1u);
    BuffBase* other = arena->produceBuff(BUFF_NONE);  // pool 0 now exists
    arena->recycleBuff(plain);
    EXPECT_TRUE(arena->buffPool[99].empty());
    EXPECT_EQ(arena->produceBuff(BUFF_NONE), plain);
    delete plain;
    delete other;
}

// A reserved number's plain buff goes back by number 0: into pool 0 once that
// pool exists, destroyed before.
TEST_F(BuffPoolTest, AReservedNumbersPlainBuffIsRecycledByNumberZero) {
    BuffBase* spike = arena->produceBuff(BUFF_GROUND_SPIKE);
    EXPECT_EQ(spike->getType(), BUFF_NONE);
    EXPECT_EQ(arena->buffPool.count(BUFF_NONE), 0u);
    arena->recycleBuff(spike);  // no pool 0: destroyed (the sanitizer build sees a leak otherwise)
    EXPECT_TRUE(arena->buffPool[BUFF_GROUND_SPIKE].empty());

    BuffBase* zero = arena->produceBuff(BUFF_NONE);  // opens pool 0
    BuffBase* ball = arena->produceBuff(BUFF_LIGHTING_BALL);
    arena->recycleBuff(ball);
    EXPECT_TRUE(arena->buffPool[BUFF_LIGHTING_BALL].empty());
    EXPECT_EQ(arena->produceBuff(BUFF_NONE), ball);
    delete ball;
    delete zero;
}

// Counts its destruction.
struct ProbeBuff : BuffBase {
    ProbeBuff(int type, int* destroyed) : BuffBase(type), destroyed(destroyed) {}
    ~ProbeBuff() override { ++*destroyed; }
    int* destroyed;
};

TEST_F(BuffPoolTest, ABuffWithoutAPoolEntryIsDestroyedOnRecycling) {
    int destroyed = 0;
    arena->recycleBuff(new ProbeBuff(77, &destroyed));
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(arena->buffPool.count(77), 0u);
}

}  // namespace
