#include "game/battle/fighters/Player.h"

#include <gtest/gtest.h>

#include <set>

#include "engine/scene/Scene.h"
#include "game/app/AppEvent.h"
#include "game/app/EventId.h"
#include "game/battle/effects/items/Grass.h"
#include "tests/game/battle/fighters/FighterTestSupport.h"
#include "tests/game/support/EventRecorder.h"

namespace {

class PlayerTest : public FighterTest {
protected:
    EventRecorder events{EVT_LEARN_SKILL, EVT_SHOW_SKILL_SELECT, EVT_KILL_CNT,
                         EVT_ASSIST_CNT,  EVT_DEATH_CNT,         EVT_PLAYER_DIE};
};

TEST_F(PlayerTest, FirstSkillIsLearnedAndAnnouncedInSlotZero) {
    Player* hero = make<Player>();
    hero->setFirstSkill(0);
    EXPECT_TRUE(events.posts().empty());
    hero->setFirstSkill(4);
    EXPECT_EQ(hero->getSkillLvl(4), 1);
    const EventRecorder::Post* learned = events.last(EVT_LEARN_SKILL);
    ASSERT_NE(learned, nullptr);
    EXPECT_EQ(learned->args.getInt("skillid"), 4);
    EXPECT_EQ(learned->args.getInt("skillnum"), 0);
    EXPECT_EQ(hero->skillCnt, 1);
    EXPECT_EQ(hero->skillNum, 1);
}

TEST_F(PlayerTest, LevelUpOffersThreeDistinctSkillsUntilFiveWereGiven) {
    Player* hero = make<Player>();
    hero->setFirstSkill(1);
    for (int level = 1; level <= 6; ++level) hero->upgrade();
    EXPECT_EQ(hero->grade, 6);
    EXPECT_EQ(events.count(EVT_SHOW_SKILL_SELECT), 4u);  // levels 1 to 4 only
    EXPECT_EQ(hero->skillCnt, 5);
    for (const EventRecorder::Post& p : events.posts()) {
        if (p.id != EVT_SHOW_SKILL_SELECT) continue;
        std::set<int> offer{p.args.getInt("select0"), p.args.getInt("select1"),
                            p.args.getInt("select2")};
        EXPECT_EQ(offer.size(), 3u);
        for (int v : offer) EXPECT_TRUE(v >= 0 && v <= 9) << v;
    }
    int learned = 0;
    for (int id = 1; id <= 10; ++id) learned += hero->getSkillLvl(id);
    EXPECT_EQ(learned, 1);  // the offers teach nothing by themselves
}

TEST_F(PlayerTest, ChosenSkillArrivesThroughTheBusWhileOnStage) {
    engine::Scene* scene = engine::Scene::create();
    engine::Director::instance().runWithScene(scene);
    Player* hero = make<Player>();
    scene->addChild(hero);
    EventArgs choice;
    choice.setInt("skillid", 9);
    AppEvent::GetInstance()->DispatchEvent(EVT_SKILL_SELECTED, &choice);
    EXPECT_EQ(hero->getSkillLvl(10), 1);
    const EventRecorder::Post* learned = events.last(EVT_LEARN_SKILL);
    ASSERT_NE(learned, nullptr);
    EXPECT_EQ(learned->args.getInt("skillid"), 10);
    EXPECT_EQ(learned->args.getInt("skillnum"), 0);
    hero->removeFromParent();
    AppEvent::GetInstance()->DispatchEvent(EVT_SKILL_SELECTED, &choice);
    EXPECT_EQ(hero->getSkillLvl(10), 1);  // off stage: not listening
}

TEST_F(PlayerTest, DyingWaitsForTheReviveRequest) {
    engine::Scene* scene = engine::Scene::create();
    engine::Director::instance().runWithScene(scene);
    Player* hero = make<Player>();
    scene->addChild(hero);
    hero->alive = false;
    hero->onPlayerDie();
    EXPECT_EQ(events.count(EVT_PLAYER_DIE), 1u);
    EXPECT_FALSE(hero->alive);
    AppEvent::GetInstance()->DispatchEvent(EVT_PLAYER_RELIVE, nullptr);
    EXPECT_TRUE(hero->alive);
}

struct StreakCase {
    const char* name;
    std::vector<float> killTimes;
    int streak;
};

const StreakCase STREAKS[] = {
    {"gaps below six seconds", {0, 4, 9}, 3},
    {"a gap above six restarts", {0, 4, 11}, 1},
    {"six quick kills", {0, 1, 2, 3, 4, 5}, 6},
};

TEST_F(PlayerTest, KillStreakNeedsEachKillWithinSixSeconds) {
    for (const StreakCase& c : STREAKS) {
        Player* hero = make<Player>();
        float now = 0;
        for (float t : c.killTimes) {
            for (; now + 0.5f <= t; now += 0.5f) hero->step2(0.5f);
            hero->addKillCnt();
        }
        EXPECT_EQ(hero->streakCnt, c.streak) << c.name;
        EXPECT_EQ(hero->killCnt, static_cast<int>(c.killTimes.size())) << c.name;
    }
}

TEST_F(PlayerTest, CountsArePostedAndADeathEndsTheStreak) {
    Player* hero = make<Player>();
    hero->addKillCnt();
    hero->addKillCnt();
    hero->addAssistCnt();
    hero->addDeathCnt();
    EXPECT_EQ(hero->streakCnt, 0);
    EXPECT_EQ(events.last(EVT_KILL_CNT)->args.getInt("cnt"), 2);
    EXPECT_EQ(events.last(EVT_ASSIST_CNT)->args.getInt("cnt"), 1);
    EXPECT_EQ(events.last(EVT_DEATH_CNT)->args.getInt("cnt"), 1);
}

TEST_F(ArenaTest, GrassNearTheHeroTurnsSeeThroughAndSoDoesTheHeroInIt) {
    for (auto& row : arena->cellItems) row.fill(nullptr);
    Grass* own = Grass::create();
    Grass* inner = Grass::create();
    Grass* ring = Grass::create();
    for (Grass* g : {own, inner, ring}) hold(g);
    arena->cellItems[10][10] = own;
    arena->cellItems[11][11] = inner;
    arena->cellItems[10][12] = ring;
    ring->setOpacity(127);
    PlayerBase* hero = arena->fighters[0];
    hero->setPosition(630, 630);
    hero->step2(1.0f / 30);
    EXPECT_EQ(own->getOpacity(), 127);
    EXPECT_EQ(inner->getOpacity(), 127);
    EXPECT_EQ(ring->getOpacity(), 255);
    EXPECT_EQ(hero->upArmature->getOpacity(), 127);
    hero->setPosition(690, 630);  // one cell right: out of the grass
    hero->step2(1.0f / 30);
    EXPECT_EQ(hero->upArmature->getOpacity(), 255);
    EXPECT_EQ(ring->getOpacity(), 127);  // now next to the hero
}

}  // namespace
