#include "game/battle/arena/MatchRunner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/assets/FileUtils.h"
#include "engine/assets/TextureCache.h"
#include "engine/base/ReleasePool.h"
#include "engine/director/Director.h"
#include "game/battle/arena/GameLayer.h"
#include "game/battle/arena/WorldHash.h"
#include "game/battle/effects/buffs/BuffType.h"
#include "game/battle/effects/items/ElementBase.h"
#include "game/battle/fighters/HeroAutopilot.h"
#include "game/battle/fighters/PlayerBase.h"
#include "tests/game/battle/fighters/FighterTestSupport.h"

namespace {

struct MatchCase {
    BATTLETYPE battle;
    long seed;
};

// Builds names such as MultiSeed3. GoogleTest needs them unique within the suite and free of
// spaces and punctuation.
std::string caseName(const ::testing::TestParamInfo<MatchCase>& info) {
    return std::string(info.param.battle == BATTLE_MULTI ? "Multi" : "Single") + "Seed" +
           std::to_string(info.param.seed);
}

// What one whole match left behind, frame by frame.
struct MatchRecord {
    std::vector<std::uint64_t> hashes;
    MatchRunner::Summary summary;
    int computerDeaths = 0;
    int computerRevives = 0;
    int longestDeath = 0;  // frames a computer fighter stayed dead, the longest
    bool allPlacedWell = true;
    std::string firstFault;
};

class WholeMatch : public ::testing::TestWithParam<MatchCase> {
protected:
    void SetUp() override {
        testProfile();
        engine::Director::instance().reset();
        engine::FileUtils::instance().reset();
        engine::FileUtils::instance().setResourceRoot(BRAWLER_RES_DIR);
    }
    void TearDown() override {
        engine::Director::instance().reset();
        engine::ReleasePool::current().drain();
        engine::FileUtils::instance().reset();
        // The profile outlives the fixture, so its battle type is put back for whichever test runs
        // next.
        testProfile()->setBattleType(BATTLE_SINGLE);
    }

    static bool inStone(const GameLayer* arena, engine::Vec2 p) {
        // The row comes from y and the column from x, both cut down to whole cells. There is no
        // range check, so p must lie inside the arena; play() tests the bounds first and && skips
        // this call when they fail.
        const ElementBase* item = arena->cellItems[int(p.y / CELL_SIZE)][int(p.x / CELL_SIZE)];
        return item && item->getType() == ELEM_STONE;
    }

    // Plays the whole match; checks every frame that nobody is outside the
    // arena's walkable bounds or inside a stone, dead bodies included.
    MatchRecord play(const MatchCase& c) {
        MatchRecord rec;
        {
            // The runner lives only in this inner block, so everything that reads the arena, the
            // final check of the fighters included, has to happen before the block closes.
            MatchRunner match({c.battle, c.seed});
            GameLayer* arena = match.arena();
            // -1 means no open death; any other value is the frame in which the fighter was first
            // seen dead.
            std::vector<int> diedAt(FIGHTER_COUNT, -1);
            while (match.step()) {
                rec.hashes.push_back(match.hash());
                for (int i = 0; i < FIGHTER_COUNT; ++i) {
                    PlayerBase* f = arena->fighters[i];
                    engine::Vec2 p = f->getPosition();
                    bool placed =
                        p.x >= 30 && p.x <= 3809 && p.y >= 30 && p.y <= 2849 && !inStone(arena, p);
                    // Only the first misplacement is described, since later ones often follow from
                    // it.
                    if (!placed && rec.allPlacedWell) {
                        rec.allPlacedWell = false;
                        rec.firstFault = "fighter " + std::to_string(i) + " at " +
                                         std::to_string(p.x) + "," + std::to_string(p.y) +
                                         " in frame " + std::to_string(match.frame());
                    }
                    // Fighter 0 is the hero: his position is checked like the others', but his
                    // deaths stay out of the computer figures.
                    if (i == 0) continue;
                    // Only the change from alive to dead counts, so a body lying for many frames
                    // is one death. Dead from frame 100 and alive again in frame 175 gives a
                    // length of 75.
                    if (!f->alive && diedAt[i] < 0) {
                        diedAt[i] = match.frame();
                        ++rec.computerDeaths;
                    } else if (f->alive && diedAt[i] >= 0) {
                        rec.longestDeath = std::max(rec.longestDeath, match.frame() - diedAt[i]);
                        diedAt[i] = -1;
                        ++rec.computerRevives;
                    }
                }
            }
            rec.summary = match.summary();
            // Deaths still open at the end count with their length so far; otherwise a fighter who
            // never came back would not show in longestDeath.
            for (int frame : diedAt)
                if (frame >= 0)
                    rec.longestDeath = std::max(rec.longestDeath, match.frame() - frame);
            // At time up everybody is alive or on the way back.
            for (PlayerBase* f : arena->fighters) {
                EXPECT_TRUE(f->alive || f->findActiveBuff(BUFF_DEATH))
                    << "fighter " << f->getId() << " is neither alive nor dying at time up";
            }
        }
        return rec;
    }
};

}  // namespace

TEST_P(WholeMatch, PlaysToTimeUpWithConsistentCreditAndTheSameHashEveryRun) {
    const MatchCase& c = GetParam();
    MatchRecord first = play(c);
    const MatchRunner::Summary& s = first.summary;
    EXPECT_TRUE(s.timeUp);
    EXPECT_GE(s.frames, 11999);
    EXPECT_LE(s.frames, 12001);
    EXPECT_TRUE(first.allPlacedWell) << first.firstFault;

    EXPECT_GT(s.kills, 0);
    EXPECT_GT(s.assists, 0);
    EXPECT_GT(s.deaths, 0);
    // Every death with a killer is somebody's kill; own-side blasts have none.
    EXPECT_EQ(s.kills, s.deaths - s.deathsWithoutKiller);
    EXPECT_GT(s.heroRevives, 0) << "the hero died and was revived from the panel";
    // Every computer death is followed by its revive as the 2.5 s of dying
    // end, unless the match ends first.
    EXPECT_GT(first.computerRevives, 0);
    // Up to eight deaths may still be open when time runs out: 40 deaths need at least 32 revives.
    EXPECT_GE(first.computerRevives, first.computerDeaths - 8);
    // 2.5 s are 75 frames at 30 frames a second, so this leaves two frames of slack.
    EXPECT_LE(first.longestDeath, 77);

    // The second match must start from the same clean state as the first, or leftovers could make
    // the hashes differ for reasons other than the play.
    engine::Director::instance().reset();
    engine::ReleasePool::current().drain();
    MatchRecord second = play(c);
    // Equal lengths are asserted first because the loop indexes both lists with one counter.
    ASSERT_EQ(second.hashes.size(), first.hashes.size());
    for (std::size_t i = 0; i < first.hashes.size(); ++i)
        ASSERT_EQ(second.hashes[i], first.hashes[i]) << "first difference in frame " << i + 1;
}

// Each of the ten cases plays two whole matches, so every seed added here costs two more.
INSTANTIATE_TEST_SUITE_P(FiveSeedsEach, WholeMatch,
                         ::testing::Values(MatchCase{BATTLE_SINGLE, 1}, MatchCase{BATTLE_SINGLE, 2},
                                           MatchCase{BATTLE_SINGLE, 3}, MatchCase{BATTLE_SINGLE, 4},
                                           MatchCase{BATTLE_SINGLE, 5}, MatchCase{BATTLE_MULTI, 1},
                                           MatchCase{BATTLE_MULTI, 2}, MatchCase{BATTLE_MULTI, 3},
                                           MatchCase{BATTLE_MULTI, 4}, MatchCase{BATTLE_MULTI, 5}),
                         caseName);

// The runner plays the leaderboard's rules: the leader is the top row from
// before the first frame, and follows the weights on every whole clock second.
TEST_F(WholeMatch, TheLeaderFollowsTheLeaderboardAsInThePlayersMatch) {
    MatchRunner match({BATTLE_SINGLE, 3});
    GameLayer* arena = match.arena();
    EXPECT_EQ(arena->leader, arena->fighters[8]) << "all weights tie: the highest index leads";
    EXPECT_EQ(match.leaderIndex(), 8);
    match.run(30);  // the first whole second falls in frame 34
    EXPECT_EQ(arena->leader, arena->fighters[8]);
    for (PlayerBase* f : arena->fighters) f->weight = 100;
    arena->fighters[4]->weight = 500;
    match.run(5);
    EXPECT_EQ(arena->leader, arena->fighters[4]);
    EXPECT_EQ(match.leaderIndex(), 4);
    EXPECT_TRUE(arena->fighters[4]->bossIcon->isVisible());
}

// TEST_F supplies no parameter, so GetParam() must not be called here; the seeds are written out
// instead.
TEST_F(WholeMatch, DifferentSeedsPlayDifferentMatches) {
    std::vector<std::uint64_t> runs[2];
    for (long seed : {11L, 12L}) {
        {
            MatchRunner match({BATTLE_SINGLE, seed});
            // The frame limit is tested before step(), so no step is taken whose hash would go
            // unrecorded.
            for (int frame = 0; frame < 300 && match.step(); ++frame)
                runs[seed - 11].push_back(match.hash());
        }
        engine::Director::instance().reset();
        engine::ReleasePool::current().drain();
    }
    ASSERT_EQ(runs[0].size(), runs[1].size());
    std::size_t same = 0;
    // Hashes are compared at equal frame numbers, and a single match fails the test: the two seeds
    // have to differ from the first frame on.
    for (std::size_t i = 0; i < runs[0].size(); ++i) same += runs[0][i] == runs[1][i];
    EXPECT_EQ(same, 0u);
}

namespace {

// Headless, the rules need the pictures' sizes and sheet frames only: no
// image is decoded (a renderer would do that when it first draws one).
TEST_F(WholeMatch, AHeadlessMatchDecodesNoPixels) {
    engine::TextureCache::instance().removeAllTextures();
    for (BATTLETYPE battle : {BATTLE_SINGLE, BATTLE_MULTI}) {
        MatchRunner match({battle, 3});
        match.run(300);
        EXPECT_GT(engine::TextureCache::instance().size(), 0u) << battle;
        EXPECT_EQ(engine::TextureCache::instance().decodedCount(), 0u) << battle;
    }
}

}  // namespace
