#include "game/battle/effects/buffs/BuffCancel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "game/battle/effects/buffs/BuffBase.h"
#include "tests/game/battle/fighters/FighterTestSupport.h"

namespace {

// A buff that stays until cancelled; counts its clean-ups.
struct StayingBuff : BuffBase {
    explicit StayingBuff(int type) : BuffBase(type) {}
    // Returning 1 once done is what lets the owner's walk take the buff out; until then it stays
    // for good.
    int run(float) override { return isDone() ? 1 : 0; }
    void cleanup() override {
        BuffBase::cleanup();
        ++cleanups;
    }
    int cleanups = 0;
};

class BuffCancelTest : public ArenaTest {
protected:
    void SetUp() override {
        ArenaTest::SetUp();
        owner = arena->fighters[2];
        for (auto& b : owner->buffs.takeAll()) arena->recycleBuff(std::move(b));
        for (int n = BUFF_NONE; n <= BUFF_THROW; ++n) {
            arena->openBuffPool(n);  // so recycling keeps the buff
            auto buff = std::make_unique<StayingBuff>(n);
            buff->reset(owner);
            attached.push_back(buff.get());
            owner->buffs.attach(std::move(buff));
        }
    }

    std::set<int> doneNumbers() const {
        std::set<int> done;
        for (BuffBase* b : owner->buffs)
            if (b->isDone()) done.insert(b->getType());
        return done;
    }

    PlayerBase* owner = nullptr;
    std::vector<StayingBuff*> attached;
};

TEST_F(BuffCancelTest, EachStartingStateEndsExactlyItsNumbers) {
    struct Case {
        int canceller;
        std::set<int> cancelled;
    };
    const Case cases[] = {
        {BUFF_DEATH, {1, 2, 6, 12, 13, 16, 17, 18, 20, 21, 22, 23}},
        {BUFF_ATTACKED_DOWN, {1, 2, 6, 13, 16, 18, 20, 21, 22, 23}},
        {BUFF_ATTACKED_BACK, {1, 2, 6, 13, 18, 20, 22, 23}},
        {BUFF_ATTACK, {20}},
        {BUFF_ROTATE_HIT, {2, 22}},
        {BUFF_PARRY, {2}},
        {BUFF_FLY_KICK, {2}},
        {BUFF_MOVE, {}},
        {BUFF_TARGET, {}},
    };
    for (const Case& c : cases) {
        // Clears the done marks of the previous case, so each set holds the work of one canceller
        // alone.
        for (BuffBase* b : owner->buffs) b->reset(owner);
        BuffCancel::apply(owner, c.canceller);
        EXPECT_EQ(doneNumbers(), c.cancelled) << "canceller " << c.canceller;
    }
}

TEST_F(BuffCancelTest, DoneBuffsAreNotCleanedUpTwice) {
    // The roll is ended by hand first. Its count must stay at 1, while the punch, still active,
    // goes from 0 to 1.
    attached[BUFF_ROLL]->cleanup();
    BuffCancel::apply(owner, BUFF_DEATH);
    EXPECT_EQ(attached[BUFF_ROLL]->cleanups, 1);
    EXPECT_EQ(attached[BUFF_ATTACK]->cleanups, 1);
}

TEST_F(BuffCancelTest, CancelledBuffsLeaveAtTheNextWalkWithoutSkippingTheirNeighbours) {
    BuffCancel::apply(owner, BUFF_DEATH);
    owner->step1(1.0f / 30);
    std::vector<int> left;
    for (BuffBase* b : owner->buffs) left.push_back(b->getType());
    EXPECT_EQ(left, (std::vector<int>{0, 3, 4, 5, 7, 8, 9, 10, 11, 14, 15, 19}));
    for (BuffBase* b : owner->buffs) EXPECT_FALSE(b->isDone()) << b->getType();
    // The finished ones went to their pools, in walk order.
    for (int n : {1, 2, 6, 12, 13, 16, 17, 18, 20, 21, 22, 23})
        EXPECT_EQ(arena->buffPool.at(n).back().get(), attached[static_cast<std::size_t>(n)]) << n;
}

}  // namespace
