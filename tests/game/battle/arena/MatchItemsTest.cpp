/*
 * Plays whole seeded matches through MatchRunner and looks at the arena's element lists after
 * every frame. Each check compares the lists of live objects with the idle pools, using a snapshot
 * of the previous frame to tell what was recycled or produced in between. A final test covers the
 * director flag that a runner switches while it exists.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <vector>

#include "engine/assets/FileUtils.h"
#include "engine/base/ReleasePool.h"
#include "engine/director/Director.h"
#include "game/battle/arena/GameLayer.h"
#include "game/battle/arena/MatchRunner.h"
#include "game/battle/effects/items/ElementBase.h"
#include "game/battle/fighters/PlayerBase.h"
#include "tests/game/battle/fighters/FighterTestSupport.h"

namespace {

constexpr int POOLED[] = {ELEM_BOMB_THROWING, ELEM_FLY_HAMMER, ELEM_GEM, ELEM_TORNADO};

// What the item side of whole matches must keep, watched every frame.
class MatchItems : public ::testing::TestWithParam<long> {
protected:
    void SetUp() override {
        testProfile();
        engine::Director::instance().reset();
        // Without a renderer the scene visit would only cost time in these long matches.
        engine::Director::instance().setVisitWithoutRenderer(false);
        engine::FileUtils::instance().reset();
        engine::FileUtils::instance().setResourceRoot(BRAWLER_RES_DIR);
    }
    void TearDown() override {
        engine::Director::instance().reset();
        engine::ReleasePool::current().drain();
        engine::FileUtils::instance().reset();
    }

    // Mushrooms lying in their cells or flying to a fighter, each once.
    static std::size_t mushroomsOnTheMap(const GameLayer* arena) {
        // A set next to a plain count exposes an element that is filed twice: the count then
        // exceeds the set's size.
        std::set<const ElementBase*> seen;
        std::size_t entries = 0;
        auto note = [&](const ElementBase* e) {
            if (e->getType() != ELEM_MUSHROOM) return;
            seen.insert(e);
            ++entries;
        };
        for (const auto& row : arena->pickupCells)
            for (const auto& cell : row)
                for (const ElementBase* e : cell) note(e);
        for (const ElementBase* e : arena->attracted) note(e);
        return entries == seen.size() ? seen.size() : 0;  // 0 flags a double filing
    }
    // The pooled objects in use, by number.
    static std::map<int, std::set<const ElementBase*>> live(const GameLayer* arena) {
        std::map<int, std::set<const ElementBase*>> in;
        for (const ElementBase* e : arena->flyingElements) in[e->getType()].insert(e);
        for (const ElementBase* e : arena->droppedGems) in[e->getType()].insert(e);
        return in;
    }
};

TEST_P(MatchItems, MushroomsStay1024PoolsOnlyHoldWhatWasAliveAndFightersGrow) {
    MatchRunner runner({BATTLE_SINGLE, GetParam()});
    GameLayer* arena = runner.arena();
    std::map<int, std::size_t> mostInUse;  // alive at once, mid-frame included
    std::map<int, std::set<const ElementBase*>> before = live(arena);
    std::map<int, std::size_t> produced;
    while (runner.step()) {
        // Eaten mushrooms have to be replaced within the same frame, since even one missing at its
        // end fails here.
        ASSERT_EQ(mushroomsOnTheMap(arena), 1024u) << "frame " << runner.frame();
        std::map<int, std::set<const ElementBase*>> now = live(arena);
        for (int type : POOLED) {
            const std::vector<ElementBase*>& pool = arena->elementPool[type];
            std::set<const ElementBase*> idle(pool.begin(), pool.end());
            ASSERT_EQ(idle.size(), pool.size()) << "an object pooled twice, number " << type;
            // Recycled this frame: alive at its start, idle now. Every
            // production of a frame comes before its recycling.
            std::size_t recycled = 0;
            for (const ElementBase* e : before[type]) recycled += idle.count(e);
            // With 5 gems at the start, 3 produced and then 2 recycled, 6 are live now but 8
            // existed at once. Adding the recycled ones recovers that peak.
            mostInUse[type] = std::max(mostInUse[type], now[type].size() + recycled);
            std::size_t made = now[type].size() + pool.size();
            for (const ElementBase* e : now[type])
                ASSERT_EQ(idle.count(e), 0u) << "in use and idle, number " << type;
            // Live plus idle objects are all that were ever made. More than the peak would mean
            // that a new one was built while an idle one was available.
            ASSERT_LE(made, mostInUse[type]) << "number " << type << " frame " << runner.frame();
            // Counts objects that were not live a frame ago, whether new or taken from the pool. A
            // total above the peak later proves reuse.
            for (const ElementBase* e : now[type]) produced[type] += before[type].count(e) == 0;
        }
        before = std::move(now);
    }
    EXPECT_TRUE(runner.summary().timeUp);
    EXPECT_GT(produced[ELEM_GEM], mostInUse[ELEM_GEM]);  // gems were reused
    for (PlayerBase* f : arena->fighters) {
        SCOPED_TRACE(f->getName());
        EXPECT_GT(f->weight, 0);
        EXPECT_GE(f->grade, 1);
        if (f->getId() == 0) continue;  // the hero's offers wait for the battle screen's panel
        int levels = 0;
        for (int id = 1; id <= 10; ++id) levels += f->getSkillLvl(id);
        EXPECT_GE(levels, 2);  // the first skill and at least one offer
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, MatchItems, ::testing::Values(1L, 2L, 3L));

TEST(MatchRunnerVisit, FramesSkipTheSceneVisitWhileARunnerExists) {
    testProfile();
    engine::Director& director = engine::Director::instance();
    director.reset();
    engine::FileUtils::instance().setResourceRoot(BRAWLER_RES_DIR);
    {
        MatchRunner runner({BATTLE_SINGLE, 4});
        EXPECT_FALSE(director.isVisitWithoutRenderer());
        runner.run(3);
        // An empty draw list confirms that the frames really skipped the visit, beyond the flag
        // being off.
        EXPECT_EQ(director.lastDrawList().size(), 0u);
    }
    EXPECT_TRUE(director.isVisitWithoutRenderer());
    director.reset();
    engine::ReleasePool::current().drain();
    engine::FileUtils::instance().reset();
}

}  // namespace
