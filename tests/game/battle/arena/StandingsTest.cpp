#include "game/battle/arena/Standings.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "engine/scene/Sprite.h"
#include "game/battle/arena/GameLayer.h"
#include "game/battle/fighters/PlayerBase.h"
#include "tests/game/battle/fighters/FighterTestSupport.h"

namespace {

TEST(StandingsTest, TiedRowsComeOutInHeapOrderHighestIndexFirstAtTheTop) {
    std::vector<RankData> rows;
    for (int i = 8; i >= 0; --i) rows.push_back({"f" + std::to_string(i), 100, i, i % 3});
    std::vector<RankData> order = Standings::rankOrder(rows);
    ASSERT_EQ(order.size(), 9u);
    EXPECT_EQ(order.front().index, 8);
    rows[3].score = 150;  // fighter 5 alone on top
    EXPECT_EQ(Standings::rankOrder(rows).front().index, 5);
}

TEST(StandingsTest, GroupPlacesRankSumsWithTheLowerGroupFirstOnTies) {
    struct Case {
        std::array<int, 3> sums, places;
    };
    for (Case c : {Case{{10, 10, 0}, {0, 1, 2}}, Case{{0, 0, 0}, {0, 1, 2}},
                   Case{{1, 5, 9}, {2, 1, 0}}, Case{{5, 9, 5}, {1, 0, 2}}})
        EXPECT_EQ(Standings::groupPlaces(c.sums), c.places) << c.sums[0] << c.sums[1] << c.sums[2];
}

class StandingsArenaTest : public ArenaTest {
protected:
    void setWeights(const std::array<int, FIGHTER_COUNT>& weights) {
        for (int i = 0; i < FIGHTER_COUNT; ++i)
            arena->fighters[i]->weight = weights[std::size_t(i)];
    }
};

// Each step makes the top row the arena's leader; the boss icon shows on the
// leader only, and only from 350 on.
TEST_F(StandingsArenaTest, EachStepMakesTheTopRowTheLeaderWithItsBossIconFromWeight350) {
    struct Case {
        const char* name;
        std::array<int, FIGHTER_COUNT> weights;
        int leader;
        bool icon;
    };
    const Case cases[] = {
        {"all equal: the highest index", {0, 0, 0, 0, 0, 0, 0, 0, 0}, 8, false},
        {"a heavy fighter 3", {10, 10, 10, 400, 10, 10, 10, 10, 10}, 3, true},
        {"fighter 3 loses weight but leads", {10, 10, 10, 300, 10, 10, 10, 10, 10}, 3, false},
        {"the hero", {360, 10, 10, 300, 10, 10, 10, 10, 10}, 0, true},
    };
    int32_t leaderIndex = -1;
    for (const Case& c : cases) {
        setWeights(c.weights);
        std::vector<RankData> order = Standings::update(*arena, leaderIndex);
        ASSERT_EQ(order.size(), std::size_t(FIGHTER_COUNT)) << c.name;
        EXPECT_EQ(order.front().index, c.leader) << c.name;
        EXPECT_EQ(leaderIndex, c.leader) << c.name;
        EXPECT_EQ(arena->leader, arena->fighters[c.leader]) << c.name;
        for (int i = 0; i < FIGHTER_COUNT; ++i) {
            engine::Sprite* icon = arena->fighters[i]->bossIcon;
            ASSERT_NE(icon, nullptr);
            EXPECT_EQ(icon->isVisible(), c.icon && i == c.leader) << c.name << ", fighter " << i;
        }
    }
}

TEST_F(StandingsArenaTest, GroupSumsAddTheWeightsOfEachGroup) {
    setWeights({1, 20, 300, 4, 50, 600, 7, 80, 900});  // groups are index mod 3
    EXPECT_EQ(Standings::groupSums(*arena), (std::array<int, 3>{12, 150, 1800}));
}

}  // namespace
