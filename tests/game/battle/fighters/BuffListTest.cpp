#include "game/battle/fighters/BuffList.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// Finishes at its `finishAt`-th run; calls `during` at each run.
struct ScriptedBuff : BuffBase {
    ScriptedBuff(int type, int finishAt, std::function<void()> during = {})
        : BuffBase(type), finishAt(finishAt), during(std::move(during)) {}
    int run(float) override {
        if (during) during();
        return ++runs >= finishAt ? 1 : 0;
    }
    int finishAt;
    int runs = 0;
    std::function<void()> during;
};

std::vector<int> numbers(const BuffList& list) {
    std::vector<int> out;
    for (BuffBase* b : list) out.push_back(b->getType());
    return out;
}

// A buff that finishes is handed on at once and is no longer seen by a scan
// later in the same walk; buffs attached during the walk run in it; the list
// is compact again afterwards.
TEST(BuffListTest, TheWalkHandsFinishedBuffsOnAtOnceAndErasesTheirSlotsAfterwards) {
    BuffList list;
    std::vector<int> recycled;
    std::vector<std::vector<int>> seenByThird;
    list.attach(std::make_unique<ScriptedBuff>(1, 1));
    bool attachedFour = false;
    list.attach(std::make_unique<ScriptedBuff>(2, 2, [&] {
        if (!std::exchange(attachedFour, true)) list.attach(std::make_unique<ScriptedBuff>(4, 1));
    }));
    list.attach(
        std::make_unique<ScriptedBuff>(3, 9, [&] { seenByThird.push_back(numbers(list)); }));
    list.runEach(1.0f / 30, [&](std::unique_ptr<BuffBase> b) { recycled.push_back(b->getType()); });
    EXPECT_EQ(recycled, (std::vector<int>{1, 4}));
    EXPECT_EQ(seenByThird, (std::vector<std::vector<int>>{{2, 3, 4}}));
    EXPECT_EQ(numbers(list), (std::vector<int>{2, 3}));
    EXPECT_EQ(list.size(), 2u);
    EXPECT_EQ(list.front()->getType(), 2);
    EXPECT_EQ(list.back()->getType(), 3);

    list.runEach(1.0f / 30, [&](std::unique_ptr<BuffBase> b) { recycled.push_back(b->getType()); });
    EXPECT_EQ(recycled, (std::vector<int>{1, 4, 2}));
    EXPECT_EQ(numbers(list), (std::vector<int>{3}));
    std::vector<std::unique_ptr<BuffBase>> taken = list.takeAll();
    ASSERT_EQ(taken.size(), 1u);
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(list.front(), nullptr);
    EXPECT_EQ(list.back(), nullptr);
}

}  // namespace
