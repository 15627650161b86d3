#include <gtest/gtest.h>

#include <memory>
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
        std::unique_ptr<BuffBase> buff = BuffFactory::make(c.number);
        EXPECT_EQ(buff->getType(), c.carried) << c.number;
        const BuffBase& built = *buff;
        if (c.carried == BUFF_NONE) {
            EXPECT_EQ(typeid(built), typeid(BuffBase)) << c.number;
        }
    }
    EXPECT_TRUE(log.lines.empty()) << log.lines.front();
    std::unique_ptr<BuffBase> twelve = BuffFactory::make(BUFF_HIT_ADD_SPEED);
    const BuffBase& builtTwelve = *twelve;
    EXPECT_EQ(typeid(builtTwelve), typeid(HitAddSpeed));  // not its inert twin BHAddSpeed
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
    std::unique_ptr<BuffBase> first = arena->produceBuff(BUFF_MP_REGEN);
    std::unique_ptr<BuffBase> second = arena->produceBuff(BUFF_MP_REGEN);
    BuffBase* firstSeen = first.get();
    BuffBase* secondSeen = second.get();
    ASSERT_NE(firstSeen, secondSeen);
    static_cast<BMsp*>(firstSeen)->timer = 0.75f;
    arena->recycleBuff(std::move(first));
    arena->recycleBuff(std::move(second));
    EXPECT_EQ(arena->produceBuff(BUFF_MP_REGEN).get(), secondSeen);  // destroyed again here
    std::unique_ptr<BuffBase> again = arena->produceBuff(BUFF_MP_REGEN);
    ASSERT_EQ(again.get(), firstSeen);
    EXPECT_FLOAT_EQ(static_cast<BMsp*>(again.get())->timer, 0.75f);  // reset() is the caller's
}

TEST_F(BuffPoolTest, RecyclingGoesToThePoolOfTheBuffsOwnNumber) {
    std::unique_ptr<BuffBase> roll = arena->produceBuff(BUFF_ROLL);
    BuffBase* rollSeen = roll.get();
    arena->recycleBuff(std::move(roll));
    std::unique_ptr<BuffBase> punch = arena->produceBuff(BUFF_ATTACK);
    EXPECT_NE(punch.get(), rollSeen);
    EXPECT_EQ(arena->produceBuff(BUFF_ROLL).get(), rollSeen);
}

TEST_F(BuffPoolTest, AnUnknownNumberGetsAPoolEntryButItsPlainBuffGoesToPoolZero) {
    std::unique_ptr<BuffBase> plain = arena->produceBuff(99);
    BuffBase* plainSeen = plain.get();
    EXPECT_EQ(plain->getType(), BUFF_NONE);
    EXPECT_TRUE(arena->isBuffPooled(99));
    std::unique_ptr<BuffBase> other = arena->produceBuff(BUFF_NONE);  // pool 0 now exists
    arena->recycleBuff(std::move(plain));
    EXPECT_TRUE(arena->buffPool.at(99).empty());
    EXPECT_EQ(arena->produceBuff(BUFF_NONE).get(), plainSeen);
}

// Counts its destruction.
struct ProbeBuff : BuffBase {
    // Keeps a pointer to the caller's counter, which has to outlive the buff.
    ProbeBuff(int type, int* destroyed) : BuffBase(type), destroyed(destroyed) {}
    ~ProbeBuff() override { ++*destroyed; }
    int* destroyed;
};

// A reserved number's plain buff goes back by number 0: into pool 0 once that
// pool exists, destroyed before.
TEST_F(BuffPoolTest, AReservedNumbersPlainBuffIsRecycledByNumberZero) {
    std::unique_ptr<BuffBase> spike = arena->produceBuff(BUFF_GROUND_SPIKE);
    EXPECT_EQ(spike->getType(), BUFF_NONE);
    EXPECT_FALSE(arena->isBuffPooled(BUFF_NONE));
    arena->recycleBuff(std::move(spike));  // no pool 0: destroyed
    EXPECT_TRUE(arena->buffPool.at(BUFF_GROUND_SPIKE).empty());
    EXPECT_FALSE(arena->isBuffPooled(BUFF_NONE));

    std::unique_ptr<BuffBase> zero = arena->produceBuff(BUFF_NONE);  // opens pool 0
    std::unique_ptr<BuffBase> ball = arena->produceBuff(BUFF_LIGHTING_BALL);
    BuffBase* ballSeen = ball.get();
    arena->recycleBuff(std::move(ball));
    EXPECT_TRUE(arena->buffPool.at(BUFF_LIGHTING_BALL).empty());
    EXPECT_EQ(arena->produceBuff(BUFF_NONE).get(), ballSeen);
}

TEST_F(BuffPoolTest, ABuffWithoutAPoolEntryIsDestroyedOnRecycling) {
    int destroyed = 0;
    arena->recycleBuff(std::make_unique<ProbeBuff>(77, &destroyed));
    EXPECT_EQ(destroyed, 1);
    EXPECT_FALSE(arena->isBuffPooled(77));
}

}  // namespace
