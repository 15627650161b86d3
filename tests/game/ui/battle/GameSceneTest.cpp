#include "game/ui/battle/GameScene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/DigitLabel.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TextLabel.h"
#include "game/app/AppEvent.h"
#include "game/battle/arena/GameLayer.h"
#include "game/battle/fighters/Player.h"
#include "game/ui/battle/BattleWidgets.h"
#include "game/ui/battle/OverPanel.h"
#include "game/ui/battle/RelivePanel.h"
#include "game/ui/battle/SkillSelect.h"
#include "game/ui/battle/TimeOverPanel.h"
#include "tests/game/support/EventRecorder.h"
#include "tests/game/ui/battle/BattleScreenFixture.h"

namespace {

// Looks at direct children only, not deeper, and also counts objects of classes derived from T.
template <class T>
int countChildren(const engine::Node* parent) {
    int n = 0;
    for (const engine::Node* child : parent->getChildren())
        n += dynamic_cast<const T*>(child) != nullptr;
    return n;
}

// Returns the first match in child order, or null if no direct child is a T. The pointer is
// borrowed from the parent and is of no use once the panel has been removed and freed.
template <class T>
T* findChild(const engine::Node* parent) {
    for (engine::Node* child : parent->getChildren())
        if (auto* t = dynamic_cast<T*>(child)) return t;
    return nullptr;
}

// Sends an event whose numbers travel as text, such as "cnt" = "3". With no values the listeners
// still get a payload, but an empty one.
void post(int id, std::initializer_list<std::pair<const char*, const char*>> values = {}) {
    EventArgs args;
    for (const auto& [k, v] : values) args.setString(k, v);
    AppEvent::GetInstance()->DispatchEvent(id, &args);
}

// The remaining time is sent as a float, unlike the text values that post() writes.
void postTime(float seconds) {
    EventArgs args;
    args.setFloat("time", seconds);
    AppEvent::GetInstance()->DispatchEvent(EVT_TIME_UPDATE, &args);
}

class GameSceneTest : public BattleUiTest {
protected:
    // The base SetUp must run first, since it creates the driver that run() uses. If the screen is
    // missing, the assertion returns before the arena is read.
    void SetUp() override {
        BattleUiTest::SetUp();
        screen = run<GameScene>(GameScene::scene());
        ASSERT_NE(screen, nullptr);
        arena = screen->getArena();
    }
    // The list needs one weight for each fighter, in index order. Labels and pointer do not change
    // by this alone: the tests send EVT_TIME_UPDATE afterwards to have them redrawn.
    void setWeights(std::vector<int> weights) {
        for (int i = 0; i < FIGHTER_COUNT; ++i) arena->fighters[i]->weight = weights[i];
    }
    GameScene* screen = nullptr;
    GameLayer* arena = nullptr;
};

// Children are drawn in order, so the arena has to be first to lie beneath the labels and buttons.
TEST_F(GameSceneTest, ArenaIsTheFirstChildAndTheHudIsAbove) {
    ASSERT_FALSE(screen->getChildren().empty());
    EXPECT_EQ(screen->getChildren().front(), arena);
    EXPECT_EQ(screen->getClockLabel()->getString(), "06:00");
    for (auto* label : {screen->getKillLabel(), screen->getAssistLabel(), screen->getDeathLabel()})
        EXPECT_EQ(label->getString(), "0");
}

TEST_F(GameSceneTest, ClockCountsDownFromTheMatchLoopAndTurnsRedForGood) {
    // No time event is posted here: stepping frames must be enough to move the clock. The limit of
    // 40 frames ends the loop if it stands still.
    for (int frame = 0; frame < 40 && screen->getClockLabel()->getString() == "06:00"; ++frame)
        driver->advanceFrames(1);
    EXPECT_EQ(screen->getClockLabel()->getString(), "05:59");
    EXPECT_EQ(screen->getClockLabel()->getColor(), engine::Color3B::white());

    struct Case {
        float time;
        const char* shown;
    };
    const engine::Color3B red{255, 0, 0};
    // Fractions are cut off, not rounded: 30.9 shows 00:30. The 75 second case comes after that on
    // purpose, to show that a larger time does not bring white back.
    const Case cases[] = {{31.5f, "00:31"}, {30.9f, "00:30"}, {75.0f, "01:15"}, {0.2f, "00:00"}};
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        postTime(cases[i].time);
        EXPECT_EQ(screen->getClockLabel()->getString(), cases[i].shown);
        // White until the clock first shows 00:30, red from then on.
        EXPECT_EQ(screen->getClockLabel()->getColor() == red, i >= 1) << cases[i].shown;
    }
}

TEST_F(GameSceneTest, FirstBoardHasEqualWeightsWithFighterEightLeading) {
    EXPECT_EQ(screen->getLeaderIndex(), 8);
    EXPECT_EQ(screen->getRankName(0)->getString(), arena->fighters[8]->getName());
    // Finds the hero's row among the ranked ones by name. It stays -1 if the hero is not there,
    // which the assertion below catches.
    int heroPlace = -1;
    for (int r = 0; r < FIGHTER_COUNT; ++r)
        if (screen->getRankName(r)->getString() == arena->hero->getName()) heroPlace = r;
    ASSERT_GE(heroPlace, 0);
    // Rows count from 0, but the label shows places from 1.
    EXPECT_EQ(screen->getHeroRankLabel()->getString(), std::to_string(heroPlace + 1));
    EXPECT_EQ(screen->getRankName(9)->getString(), arena->hero->getName());
    EXPECT_FALSE(screen->getLeaderPointer()->isVisible());
}

TEST_F(GameSceneTest, BoardRowsFollowWeightWithTheHeroRepeatedInTheLastRow) {
    // Sorted, these are 500, 400, 300, 250, 200, 120, 90, 60 and 30, held by fighters 3, 6, 1, 5,
    // 8, 0, 2, 4 and 7. The hero is fighter 0 with 120, which is row 5 and so place 6.
    setWeights({120, 300, 90, 500, 60, 250, 400, 30, 200});
    post(EVT_TIME_UPDATE);
    const int expected[FIGHTER_COUNT] = {3, 6, 1, 5, 8, 0, 2, 4, 7};
    for (int r = 0; r < FIGHTER_COUNT; ++r) {
        const PlayerBase* f = arena->fighters[expected[r]];
        EXPECT_EQ(screen->getRankName(r)->getString(), f->getName()) << "row " << r;
        EXPECT_EQ(screen->getRankScore(r)->getString(), std::to_string(f->weight));
        EXPECT_EQ(screen->getRankName(r)->getColor(), GROUP_COLORS[f->getGroup()]);
    }
    EXPECT_EQ(screen->getLeaderIndex(), 3);
    EXPECT_EQ(arena->leader, arena->fighters[3]);
    EXPECT_EQ(screen->getRankName(9)->getString(), arena->hero->getName());
    EXPECT_EQ(screen->getRankScore(9)->getString(), "120");
    EXPECT_EQ(screen->getHeroRankLabel()->getString(), "6");
}

// Covers both conditions for showing the pointer. With 500 against 100 the hero leads, so it is
// hidden; with fighter 5 leading, 349 is still too light and 350 is just enough.
TEST_F(GameSceneTest, LeaderPointerShowsOnlyForAHeavyLeaderOtherThanTheHero) {
    engine::Size visible = BattleWidgets::visible();
    arena->hero->setPosition(1000, 1000);
    arena->fighters[5]->setPosition(1000, 1600);  // straight above the hero
    struct Case {
        int heroWeight, leaderWeight;
        bool shown;
    };
    for (Case c : {Case{500, 100, false}, Case{100, 349, false}, Case{100, 350, true}}) {
        setWeights({c.heroWeight, 10, 10, 10, 10, c.leaderWeight, 10, 10, 10});
        post(EVT_TIME_UPDATE);
        EXPECT_EQ(screen->getLeaderPointer()->isVisible(), c.shown)
            << c.heroWeight << " vs " << c.leaderWeight;
    }
    // Fighter 5 is straight above, so the direction is (0, 1). The x part adds nothing to 0.42 of
    // the width, and the height gets 0.1 + 0.27 = 0.37 on top of the middle. A rotation of 0 means
    // that the arrow points up.
    engine::Vec2 at = screen->getLeaderPointer()->getPosition();
    EXPECT_NEAR(at.x, 0.42f * visible.width, 1e-3);
    EXPECT_NEAR(at.y, visible.height / 2 + 0.37f * visible.height, 1e-3);
    EXPECT_NEAR(screen->getLeaderArrow()->getRotation(), 0, 1e-4);
}

TEST_F(GameSceneTest, LeaderPointerGeometryFollowsTheDirection) {
    // At 960 x 540 the terms are 403.2 and 316.8 across, and 270, 54 and 145.8 up. Direction (0,
    // 1) gives 270 + 54 + 145.8 = 469.8. A level direction takes the minus sign: 270 - 145.8 =
    // 124.2.
    engine::Size size(960, 540);
    struct Case {
        engine::Vec2 d;
        engine::Vec2 at;
    };
    // x = 0.42 W + 0.33 W d.x; y = H/2 + 0.1 H d.y +- 0.27 H.
    for (Case c : {Case{{0, 1}, {403.2f, 469.8f}}, Case{{0, -1}, {403.2f, 70.2f}},
                   Case{{1, 0}, {720.0f, 124.2f}}, Case{{-1, 0}, {86.4f, 124.2f}}}) {
        engine::Vec2 at = GameScene::leaderPointerPosition(c.d, size);
        EXPECT_NEAR(at.x, c.at.x, 1e-3) << c.d.x << "," << c.d.y;
        EXPECT_NEAR(at.y, c.at.y, 1e-3) << c.d.x << "," << c.d.y;
    }
}

TEST_F(GameSceneTest, TimeUpOpensTheResultWithTheHeroTeamsPlace) {
    // Fighters 1, 4 and 7 form group 1 with a sum of 150, against 3 for each of the others. The
    // hero's group 0 wins the tie with group 2, hence place 1.
    setWeights({1, 50, 1, 1, 50, 1, 1, 50, 1});  // group 1 heaviest, group 0 and 2 tie
    post(EVT_TIME_UP);
    TimeOverPanel* panel = findChild<TimeOverPanel>(screen);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getReward().place, 1);
}

// Quit confirmation open, then the hero dies with a skill choice pending, then
// the time is up: only the result is left, and touches where the other panels'
// buttons were reach none of them.
TEST_F(GameSceneTest, TimeUpClosesTheMatchPanelsSoOnlyTheResultTakesTouches) {
    tap(screen->getButton(4));
    post(EVT_SHOW_SKILL_SELECT, {{"select0", "4"}, {"select1", "7"}, {"select2", "2"}});
    post(EVT_PLAYER_DIE);
    OverPanel* quit = findChild<OverPanel>(screen);
    SkillSelect* choice = findChild<SkillSelect>(screen);
    RelivePanel* revive = findChild<RelivePanel>(screen);
    ASSERT_TRUE(quit && choice && revive);
    // The positions are taken now, while the panels exist, because the time-up event removes them
    // and their buttons.
    const engine::Vec2 formerButtons[] = {
        centreOf(revive->getReliveButton()),  centreOf(choice->getChoiceButton(0)),
        centreOf(choice->getChoiceButton(1)), centreOf(choice->getChoiceButton(2)),
        centreOf(quit->getConfirmButton()),   centreOf(quit->getCancelButton()),
    };

    // Created after the panels were opened, so it records only what follows from the time-up event
    // and the taps.
    EventRecorder recorder({EVT_PLAYER_RELIVE, EVT_SKILL_SELECTED});
    post(EVT_TIME_UP);
    EXPECT_EQ(countChildren<RelivePanel>(screen), 0);
    EXPECT_EQ(countChildren<SkillSelect>(screen), 0);
    EXPECT_EQ(countChildren<OverPanel>(screen), 0);
    TimeOverPanel* result = findChild<TimeOverPanel>(screen);
    ASSERT_NE(result, nullptr);
    for (engine::Vec2 at : formerButtons) driver->tap(at);
    driver->advanceFrames(2);
    EXPECT_TRUE(recorder.ids().empty());
    EXPECT_FALSE(engine::Director::instance().isInTransition()) << "a quit panel's button left";
    // The result's own button does leave the battle, which shows that touches still arrive and
    // that the silence before was not caused by dead input.
    tap(result->getOverButton());
    driver->advanceFrames(2);
    EXPECT_TRUE(engine::Director::instance().isInTransition());
}

TEST_F(GameSceneTest, IconEventsWithNumbersOutsideTheTablesChangeNothing) {
    engine::Sprite* slot = screen->getLearnedIcon(1);
    engine::Sprite* prop = screen->getSkillIcon(3);
    // Remembers the picture of a slot with nothing learned. The last check expects the same
    // texture on the prop icon.
    engine::Texture* question = slot->getTexture();
    struct Case {
        int id;
        const char* skillid;
        const char* skillnum;
        engine::Sprite* icon;
        bool changes;
    };
    // Rows run in order on the same screen. The rejected ones come first, so the icons are still
    // untouched when the two valid rows change them.
    const Case cases[] = {
        {EVT_LEARN_SKILL, "11", "1", slot, false},
        {EVT_LEARN_SKILL, "0", "1", slot, false},
        {EVT_LEARN_SKILL, "3", "5", slot, false},
        {EVT_LEARN_SKILL, "3", "-1", slot, false},
        {EVT_SKILL_ICON3, "4", "", prop, false},
        {EVT_SKILL_ICON3, "-1", "", prop, false},
        {EVT_SKILL_ICON2, "11", "", screen->getSkillIcon(2), false},
        {EVT_LEARN_SKILL, "3", "1", slot, true},
        {EVT_SKILL_ICON3, "2", "", prop, true},
    };
    for (const Case& c : cases) {
        // Read anew for each row, so a row is compared with what the one before it left behind.
        engine::Texture* before = c.icon->getTexture();
        post(c.id, {{"skillid", c.skillid}, {"skillnum", c.skillnum}});
        EXPECT_EQ(c.icon->getTexture() != before, c.changes) << c.id << " " << c.skillid;
    }
    // Skill and prop numbers count from 1 while the tables count from 0: skill 3 uses entry 2 and
    // prop 2 uses entry 1.
    EXPECT_EQ(slot->getTexture()->name(), _SKILL_ICONS[2]);
    EXPECT_EQ(prop->getTexture()->name(), _PROP_ICONS[1]);
    // For this event 0 is a valid number that brings back the question mark, whereas
    // EVT_LEARN_SKILL ignores 0.
    post(EVT_SKILL_ICON3, {{"skillid", "0"}});
    EXPECT_EQ(prop->getTexture(), question);
}

TEST_F(GameSceneTest, ButtonsPostTheirEventsAndQuitOpensTheConfirmation) {
    EventRecorder recorder({EVT_ATTACK, EVT_SKILL1, EVT_SKILL2, EVT_SKILL3});
    for (int b = 0; b < 4; ++b) tap(screen->getButton(b));
    EXPECT_EQ(recorder.ids(), (std::vector<int>{EVT_ATTACK, EVT_SKILL1, EVT_SKILL2, EVT_SKILL3}));
    tap(screen->getButton(4));
    OverPanel* panel = findChild<OverPanel>(screen);
    ASSERT_NE(panel, nullptr);
    // The panel's mask now takes the touch meant for the attack button.
    tap(screen->getButton(0));
    // Still the one post from the loop above, so the second press on the attack button did not get
    // through.
    EXPECT_EQ(recorder.count(EVT_ATTACK), 1u);
    tap(panel->getCancelButton());
    EXPECT_EQ(countChildren<OverPanel>(screen), 0);
}

TEST_F(GameSceneTest, PanelsDoNotPauseTheMatch) {
    tap(screen->getButton(4));
    ASSERT_NE(findChild<OverPanel>(screen), nullptr);
    post(EVT_PLAYER_DIE);
    ASSERT_NE(findChild<RelivePanel>(screen), nullptr);
    float before = arena->remainTime;
    driver->advanceFrames(10);
    // Ten frames with both panels open must take more than a quarter of a second off the match
    // time.
    EXPECT_LT(arena->remainTime, before - 0.25f);
}

TEST_F(GameSceneTest, SkillOfferOpensAChoiceAndAnOfferWithNothingValidOpensNone) {
    post(EVT_SHOW_SKILL_SELECT, {{"select0", "4"}, {"select1", "7"}, {"select2", "2"}});
    EXPECT_EQ(countChildren<SkillSelect>(screen), 1);
    // None of 10, -1 and 99 is a skill that can be offered, so the count stays at the one panel
    // opened above.
    post(EVT_SHOW_SKILL_SELECT, {{"select0", "10"}, {"select1", "-1"}, {"select2", "99"}});
    EXPECT_EQ(countChildren<SkillSelect>(screen), 1);
}

TEST_F(GameSceneTest, CountersShowTheHerosCounts) {
    post(EVT_KILL_CNT, {{"cnt", "3"}});
    post(EVT_ASSIST_CNT, {{"cnt", "12"}});
    post(EVT_DEATH_CNT, {{"cnt", "1"}});
    EXPECT_EQ(screen->getKillLabel()->getString(), "3");
    EXPECT_EQ(screen->getAssistLabel()->getString(), "12");
    EXPECT_EQ(screen->getDeathLabel()->getString(), "1");
}

TEST_F(GameSceneTest, LeavingTheRunningSceneUnregistersEveryListener) {
    // Shows that the screen was listening at all; otherwise the zeros below would prove nothing.
    EXPECT_EQ(AppEvent::GetInstance()->listenerCount(EVT_TIME_UP), 1u);
    driver->runScene(engine::Scene::create());
    driver->advanceFrames(1);
    // AppEvent is a single shared object that outlives the screen, so a listener left behind would
    // be called for a screen that is gone.
    for (int id :
         {EVT_LEARN_SKILL, EVT_SHOW_SKILL_SELECT, EVT_SKILL_ICON2, EVT_SKILL_ICON3, EVT_TIME_UPDATE,
          EVT_TIME_UP, EVT_PLAYER_DIE, EVT_KILL_CNT, EVT_ASSIST_CNT, EVT_DEATH_CNT})
        EXPECT_EQ(AppEvent::GetInstance()->listenerCount(id), 0u) << id;
}

}  // namespace
