/*
 * Checks how buffs are built by number and how the arena reuses them. The factory tests compare
 * the number and the exact class of what BuffFactory::make returns, inside and outside its table.
 * The pool tests take buffs with produceBuff, give them back with recycleBuff and compare pointers
 * to see which object comes out again. A test deletes the buffs it still holds, since the pools no
 * longer list them.
 */
#include <gtest/gtest.h>

#include <typeinfo>
#include <vector>

#include "game/battle/effects/buffs/AirUp.h"
#include "game/battle/effects/buffs/BMsp.h"
#include "game/battle/effects/buffs/BTAddSpeed.h"
#include "game/battle/effects/buffs/BUAddSpeed.h"
#include "game/battle/effects/buffs/BuffFactory.h"
#include "game/battle/effects/buffs/GroundSpike.h"
#include "game/battle/effects/buffs/HitAddSpeed.h"
#include "game/battle/effects/buffs/HookHit.h"
#include "game/battle/effects/buffs/LightingBall.h"
#include "tests/game/battle/fighters/FighterTestSupport.h"

namespace {

TEST(BuffFactoryTest, EveryNumberOfTheTableYieldsABuffCarryingThatNumber) {
    for (int n = BUFF_NONE; n <= BUFF_THROW; ++n) {
        BuffBase* buff = BuffFactory::make(n);
        EXPECT_EQ(buff->getType(), n);
        delete buff;
    }
}

TEST(BuffFactoryTest, ReservedNumbersBuildTheirInertClassesWhichFinishAtOnce) {
    struct Case {
        int number;
        // A reference, because std::type_info cannot be copied.
        const std::type_info& cls;
    };
    const Case cases[] = {
        {BUFF_GROUND_SPIKE, typeid(GroundSpike)},  {BUFF_LIGHTING_BALL, typeid(LightingBall)},
        {BUFF_HOOK_HIT, typeid(HookHit)},          {BUFF_AIR_UP, typeid(AirUp)},
        {BUFF_T_ADD_SPEED, typeid(BTAddSpeed)},    {BUFF_U_ADD_SPEED, typeid(BUAddSpeed)},
        {BUFF_HIT_ADD_SPEED, typeid(HitAddSpeed)},
    };
    for (const Case& c : cases) {
        BuffBase* buff = BuffFactory::make(c.number);
        EXPECT_EQ(typeid(*buff), c.cls) << c.number;
        // This class is in the table for its type only; the others are inert, so they can be reset
        // without an owner and finish in their first run.
        if (c.number != BUFF_HIT_ADD_SPEED) {
            buff->reset(nullptr);
            EXPECT_EQ(buff->run(1.0f / 30), 1) << c.number;
        }
        delete buff;
    }
}

TEST(BuffFactoryTest, NumbersOutsideTheTableYieldAPlainBuffNumberedZero) {
    // One below the table, one just past its last number 23, and one far beyond it.
    for (int n : {-1, 24, 1000}) {
        BuffBase* buff = BuffFactory::make(n);
        EXPECT_EQ(typeid(*buff), typeid(BuffBase)) << n;
        EXPECT_EQ(buff->getType(), BUFF_NONE) << n;
        delete buff;
    }
}

class BuffPoolTest : public ArenaTest {};

TEST_F(BuffPoolTest, PoolsAreLastInFirstOutAndHandOutStaleFields) {
    BuffBase* first = arena->produceBuff(BUFF_MP_REGEN);
    BuffBase* second = arena->produceBuff(BUFF_MP_REGEN);
    ASSERT_NE(first, second);
    // Marks the object, so the test can tell that neither recycling nor producing clears the
    // field.
    static_cast<BMsp*>(first)->timer = 0.75f;
    arena->recycleBuff(first);
    arena->recycleBuff(second);
    // The second buff was recycled last and so comes out first; the next call gives the first one.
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
    // The roll is waiting in its own pool at this point, so the punch has to be a different
    // object.
    BuffBase* punch = arena->produceBuff(BUFF_ATTACK);
    EXPECT_NE(punch, roll);
    EXPECT_EQ(arena->produceBuff(BUFF_ROLL), roll);
    delete roll;
    delete punch;
}

TEST_F(BuffPoolTest, AnUnknownNumberGetsAPoolEntryButItsPlainBuffGoesToPoolZero) {
    // Producing makes the entry for 99, but the plain buff carries number 0, and recycling goes by
    // the number the buff carries.
    BuffBase* plain = arena->produceBuff(99);
    EXPECT_EQ(plain->getType(), BUFF_NONE);
    EXPECT_EQ(arena->buffPool.count(99), 1u);
    // Without an entry for 0 the plain buff would be destroyed when recycled, as the last test
    // shows for number 77.
    BuffBase* other = arena->produceBuff(BUFF_NONE);  // pool 0 now exists
    arena->recycleBuff(plain);
    EXPECT_TRUE(arena->buffPool[99].empty());
    EXPECT_EQ(arena->produceBuff(BUFF_NONE), plain);
    delete plain;
    delete other;
}

// Counts its destruction.
struct ProbeBuff : BuffBase {
    // Keeps a pointer to the caller's counter, which has to outlive the buff.
    ProbeBuff(int type, int* destroyed) : BuffBase(type), destroyed(destroyed) {}
    ~ProbeBuff() override { ++*destroyed; }
    int* destroyed;
};

TEST_F(BuffPoolTest, ABuffWithoutAPoolEntryIsDestroyedOnRecycling) {
    int destroyed = 0;
    // Nothing numbered 77 was ever produced, so there is no pool to take the buff. It is deleted
    // at once, and the attempt must not leave an empty entry behind.
    arena->recycleBuff(new ProbeBuff(77, &destroyed));
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(arena->buffPool.count(77), 0u);
}

}  // namespace
