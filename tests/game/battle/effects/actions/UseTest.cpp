#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/battle/effects/actions/AttackUse.h"
#include "game/battle/effects/actions/FlyJump.h"
#include "game/battle/effects/actions/FlyKick.h"
#include "game/battle/effects/actions/MoveUse.h"
#include "game/battle/effects/actions/ParryUse.h"
#include "game/battle/effects/actions/RollUse.h"
#include "game/battle/effects/actions/ThrowBomb.h"
#include "game/battle/effects/actions/ThrowBubble.h"
#include "game/battle/effects/actions/ThrowDrumstick.h"
#include "game/battle/effects/actions/ThrowHammer.h"
#include "game/battle/effects/actions/ThrowNoMatch.h"
#include "game/battle/effects/actions/ThrowWine.h"
#include "game/battle/effects/actions/TwiceRush.h"
#include "game/battle/effects/actions/UseDrumstick.h"
#include "game/battle/effects/actions/UseFactory.h"
#include "game/battle/effects/actions/UseNoMatch.h"
#include "game/battle/effects/actions/UseWine.h"
#include "game/battle/effects/buffs/BuffBase.h"
#include "tests/game/battle/effects/EffectTestSupport.h"
#include "tests/game/battle/fighters/FighterTestSupport.h"

namespace {

using Maker = std::function<UseBase*(PlayerBase*)>;
// Turns a constructor into a plain function so that one table can hold different action classes.
// The result is a raw new object, and the caller has to take ownership of it.
template <class T>
Maker maker() {
    return [](PlayerBase* p) { return new T(p); };
}

struct Bound {
    const char* name;
    Maker make;
    int type;
    int buff;
    float cost;
    bool PlayerBase::*blocker;  // a flag the action's gate refuses
};

// Hammer and bomb attach the same buff number and differ only in their type. Only fly kick, parry
// and roll cost mana, so only they take part in the mana limit test.
const Bound BOUND[] = {
    {"move", maker<MoveUse>(), USE_MOVE, BUFF_MOVE, 0, &PlayerBase::knockedBack},
    {"attack", maker<AttackUse>(), USE_ATTACK, BUFF_ATTACK, 0, &PlayerBase::parrying},
    {"fly kick", maker<FlyKick>(), USE_FLY_KICK, BUFF_FLY_KICK, 60, &PlayerBase::rolling},
    {"parry", maker<ParryUse>(), USE_PARRY, BUFF_PARRY, 65, &PlayerBase::spinning},
    {"hammer", maker<ThrowHammer>(), USE_THROW_HAMMER, BUFF_THROW, 0, &PlayerBase::throwing},
    {"bomb", maker<ThrowBomb>(), USE_THROW_BOMB, BUFF_THROW, 0, &PlayerBase::knockedDown},
    {"drumstick", maker<UseDrumstick>(), USE_DRUMSTICK, BUFF_ADD_BLOOD, 0, &PlayerBase::flyKicking},
    {"roll", maker<RollUse>(), USE_ROLL, BUFF_ROLL, 40, &PlayerBase::pushed},
};

class UseTest : public ArenaTest {
protected:
    void SetUp() override {
        ArenaTest::SetUp();
        settle(arena);
        owner = arena->fighters[1];
        owner->mp = 100;
    }
    std::vector<int> buffNumbers() const {
        std::vector<int> numbers;
        for (BuffBase* b : owner->buffs) numbers.push_back(b->getType());
        return numbers;
    }
    // Binds the drumstick like a pickup would, so that it may empty its slot.
    UseBase* bind(const Bound& b) {
        UseBase* action = b.make(owner);
        if (b.type == USE_DRUMSTICK) {
            owner->bindUse(owner->skill3Use, std::unique_ptr<UseBase>(action));
        } else {
            actions.emplace_back(action);
        }
        return action;
    }

    PlayerBase* owner = nullptr;
    std::vector<std::unique_ptr<UseBase>> actions;
};

TEST_F(UseTest, AStartedActionPaysItsCostAndAttachesItsBuff) {
    for (const Bound& b : BOUND) {
        // Refilled for each row: after the fly kick's 60, the 40 left would not pay for the
        // parry's 65.
        owner->mp = 100;
        UseBase* action = bind(b);
        EXPECT_EQ(action->getType(), b.type) << b.name;
        // Taken before use(), with the new number at the end: the action must append exactly one
        // buff and leave the others alone.
        std::vector<int> expected = buffNumbers();
        expected.push_back(b.buff);
        EXPECT_EQ(action->use(), 1) << b.name;
        EXPECT_EQ(buffNumbers(), expected) << b.name;
        EXPECT_FLOAT_EQ(owner->getMp(), 100 - b.cost) << b.name;
        // cleanup() only ends a buff, and step1 takes the ended ones off the list, so the list
        // does not change under this loop.
        for (BuffBase* buff : owner->buffs) buff->cleanup();  // clear the way for the next
        owner->step1(1.0f / 30);
        // Flags are cleared by hand because one left standing could make the next row's gate
        // refuse: a hammer throw, for instance, sets throwing.
        owner->rolling = owner->throwing = owner->parrying = owner->flyKicking = false;
    }
}

TEST_F(UseTest, ARefusingGateChangesNothing) {
    for (const Bound& b : BOUND) {
        UseBase* action = bind(b);
        owner->*b.blocker = true;
        const std::vector<int> before = buffNumbers();
        EXPECT_EQ(action->use(), 0) << b.name;
        EXPECT_EQ(buffNumbers(), before) << b.name;
        EXPECT_FLOAT_EQ(owner->getMp(), 100) << b.name;
        owner->*b.blocker = false;
        if (b.type == USE_DRUMSTICK) {
            EXPECT_EQ(owner->skill3Use.get(), action) << "kept when refused";
        }
    }
}

TEST_F(UseTest, ManaJustBelowTheCostIsRefusedAndExactlyTheCostIsSpentToZero) {
    for (const Bound& b : BOUND) {
        // A free action has no limit to test, and one below its cost would be negative mana.
        if (b.cost == 0) continue;
        UseBase* action = bind(b);
        // For the fly kick, 59 is refused and stays 59, while 60 is accepted and leaves 0, so the
        // gate must compare with "at least".
        owner->mp = b.cost - 1;
        EXPECT_EQ(action->use(), 0) << b.name;
        EXPECT_FLOAT_EQ(owner->getMp(), b.cost - 1) << b.name;
        owner->mp = b.cost;
        EXPECT_EQ(action->use(), 1) << b.name;
        EXPECT_FLOAT_EQ(owner->getMp(), 0) << b.name;
        for (BuffBase* buff : owner->buffs) buff->cleanup();
        owner->step1(1.0f / 30);
        owner->rolling = owner->parrying = owner->flyKicking = false;
    }
}

TEST_F(UseTest, TheDrumstickEmptiesItsOwnSlotAndASecondPressDoesNothing) {
    // Kind 1 is the drumstick in the factory table at the end of the file; the hammer test below
    // uses kind 2.
    owner->setSkill3(1);
    ASSERT_NE(owner->skill3Use, nullptr);
    ASSERT_EQ(owner->skill3Use->getType(), USE_DRUMSTICK);
    EXPECT_EQ(owner->skill3Use->use(), 1);
    // use() empties the slot while it runs, so afterwards the action may only be looked for
    // through the slot, not through a pointer kept from before. With the slot null, a second press
    // finds nothing to start.
    EXPECT_EQ(owner->skill3Use, nullptr);
    EXPECT_NE(owner->findActiveBuff(BUFF_ADD_BLOOD), nullptr);
}

// Counts its destruction.
struct ProbeDrumstick : UseDrumstick {
    ProbeDrumstick(PlayerBase* owner, int* destroyed) : UseDrumstick(owner), destroyed(destroyed) {}
    ~ProbeDrumstick() override { ++*destroyed; }
    int* destroyed;
};

// Emptying its own slot inside use() does not destroy the running action: it
// lives until the owner's next step, and then goes.
TEST_F(UseTest, TheDrumstickThatEmptiedItsSlotIsFreedAtTheOwnersNextStep) {
    int destroyed = 0;
    owner->bindUse(owner->skill3Use, std::make_unique<ProbeDrumstick>(owner, &destroyed));
    EXPECT_EQ(owner->skill3Use->use(), 1);
    EXPECT_EQ(owner->skill3Use, nullptr);
    EXPECT_EQ(destroyed, 0);
    owner->step1(1.0f / 30);
    EXPECT_EQ(destroyed, 1);
    owner->setSkill3(2);  // rebinding from outside a use() defers the same way
    owner->bindUse(owner->skill3Use, std::make_unique<ProbeDrumstick>(owner, &destroyed));
    owner->setSkill3(0);
    EXPECT_EQ(destroyed, 1);
    owner->step1(1.0f / 30);
    EXPECT_EQ(destroyed, 2);
}

TEST_F(UseTest, AThrowKeepsThePropInItsSlotUntilTheRelease) {
    owner->setSkill3(2);
    ASSERT_NE(owner->skill3Use, nullptr);
    UseBase* hammer = owner->skill3Use.get();
    EXPECT_EQ(hammer->use(), 1);
    EXPECT_EQ(owner->skill3Use.get(), hammer);
    EXPECT_TRUE(owner->throwing);
}

TEST_F(UseTest, UnboundNumbersStartNothing) {
    struct Case {
        const char* name;
        Maker make;
        int type;
        int result;
    };
    // The result column shows that 1 alone does not prove an effect: several of these report 1 and
    // still attach no buff and spend nothing.
    const Case cases[] = {
        {"none", [](PlayerBase* p) { return new UseBase(USE_NONE, p); }, USE_NONE, 0},
        {"throw wine", maker<ThrowWine>(), USE_THROW_WINE, 1},
        {"throw drumstick", maker<ThrowDrumstick>(), USE_THROW_DRUMSTICK, 1},
        {"throw no-match", maker<ThrowNoMatch>(), USE_THROW_NO_MATCH, 1},
        {"fly jump", maker<FlyJump>(), USE_FLY_JUMP, 0},
        {"twice rush", maker<TwiceRush>(), USE_TWICE_RUSH, 1},
        {"throw bubble", maker<ThrowBubble>(), USE_THROW_BUBBLE, 0},
        {"wine", maker<UseWine>(), USE_WINE, 1},
        {"no-match", maker<UseNoMatch>(), USE_NO_MATCH, 1},
    };
    const std::vector<int> before = buffNumbers();
    for (const Case& c : cases) {
        // These actions never enter a slot, so the test owns them and frees each at the end of its
        // turn.
        std::unique_ptr<UseBase> action(c.make(owner));
        EXPECT_EQ(action->getType(), c.type) << c.name;
        EXPECT_EQ(action->use(), c.result) << c.name;
        EXPECT_EQ(buffNumbers(), before) << c.name;
        EXPECT_FLOAT_EQ(owner->getMp(), 100) << c.name;
    }
}

// Both buttons in one frame: the punch starts at the next walk and would end
// the roll before it moved, so the roll is refused and costs nothing.
TEST_F(UseTest, ARollPressedWithAPunchAboutToStartIsRefused) {
    AttackUse attack(owner);
    RollUse roll(owner);
    // Asserted because the refusal below means something only while a punch is waiting to start.
    ASSERT_EQ(attack.use(), 1);
    EXPECT_EQ(roll.use(), 0);
    EXPECT_FLOAT_EQ(owner->getMp(), 100);
    EXPECT_EQ(owner->findActiveBuff(BUFF_ROLL), nullptr);
    // Once the punch plays, a roll may start (and the next punch ends it).
    owner->step1(1.0f / 30);
    EXPECT_EQ(roll.use(), 1);
    // The roll's 40 is taken once, from the second press; the refused one left all 100.
    EXPECT_FLOAT_EQ(owner->getMp(), 60);
}

TEST(UseFactoryTest, SlotKindsBindTheirActionsAndOtherKindsNothing) {
    struct Case {
        int kind;
        int skillType;  // USE_NONE: the slot stays empty
        int propType;
    };
    const Case cases[] = {
        {0, USE_NONE, USE_NONE},         {1, USE_NONE, USE_DRUMSTICK},
        {2, USE_NONE, USE_THROW_HAMMER}, {3, USE_NONE, USE_THROW_BOMB},
        {8, USE_NONE, USE_NONE},         {9, USE_FLY_KICK, USE_NONE},
        {10, USE_PARRY, USE_NONE},       {11, USE_NONE, USE_NONE},
        {-1, USE_NONE, USE_NONE},
    };
    auto typeOf = [](const std::unique_ptr<UseBase>& action) {
        return action ? action->getType() : USE_NONE;
    };
    for (const Case& c : cases) {
        EXPECT_EQ(typeOf(UseFactory::makeSkill(c.kind, nullptr)), c.skillType) << c.kind;
        EXPECT_EQ(typeOf(UseFactory::makeProp(c.kind, nullptr)), c.propType) << c.kind;
    }
}

}  // namespace
