#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/ControlButton.h"
#include "engine/scene/NineSliceSprite.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TextLabel.h"
#include "game/app/AppEvent.h"
#include "game/ui/battle/BattleExit.h"
#include "game/ui/battle/MidTip.h"
#include "game/ui/battle/OverPanel.h"
#include "game/ui/battle/RelivePanel.h"
#include "game/ui/battle/SkillSelect.h"
#include "game/ui/battle/TimeOverPanel.h"
#include "tests/game/support/EventRecorder.h"
#include "tests/game/ui/battle/BattleScreenFixture.h"

namespace {

// A panel on an otherwise empty running scene.
class BattlePanelTest : public BattleUiTest {
protected:
    // The base SetUp comes first because the next lines use its driver. The lobby creator is
    // replaced by one that returns an empty scene and counts its calls, which shows how many times
    // leaving really went through.
    void SetUp() override {
        BattleUiTest::SetUp();
        screen = engine::Scene::create();
        driver->runScene(screen);
        BattleExit::setLobbySceneCreator([this] {
            ++lobbiesBuilt;
            return engine::Scene::create();
        });
    }
    void TearDown() override {
        // The creator captures this, so it is removed while the fixture still exists.
        BattleExit::setLobbySceneCreator(nullptr);
        BattleUiTest::TearDown();
    }
    // Creates a panel and hands it to the scene. A test that uses the pointer after the panel has
    // closed must call retain() before the closing tap and release() when done.
    template <class T>
    T* open() {
        T* panel = T::create();
        screen->addChild(panel);
        return panel;
    }
    // Reads the panel's parent, so the panel must still be alive even when the expected answer is
    // false.
    bool shown(const engine::Node* panel) const { return panel->getParent() == screen; }

    engine::Scene* screen = nullptr;
    int lobbiesBuilt = 0;
};

TEST_F(BattlePanelTest, SkillChoicePostsTheOfferOfTheTouchedButtonAndCloses) {
    EventRecorder recorder({EVT_SKILL_SELECTED});
    SkillSelect* panel = open<SkillSelect>();
    panel->retain();
    // The button index is the position in the offer, so button 1 stands for skill 7. The event
    // then carries the skill id as the text "7", not the button's index.
    EXPECT_EQ(panel->setSkills({4, 7, 2}), 3);
    EXPECT_EQ(panel->getChoiceName(1)->getString(), _SKILL_NAMES[7]);
    // No arena: every skill is at level 0, shown as the level it would become.
    EXPECT_EQ(panel->getChoiceLevel(1)->getString(), "Lv.1");
    EXPECT_EQ(panel->getChoiceButton(1)->getBackgroundSprite()->getTexture()->name(),
              _SKILL_ICONS[7]);
    tap(panel->getChoiceButton(1));
    ASSERT_EQ(recorder.count(EVT_SKILL_SELECTED), 1u);
    EXPECT_EQ(recorder.last(EVT_SKILL_SELECTED)->args.getString("skillid"), "7");
    EXPECT_FALSE(shown(panel));
    panel->release();
}

// Two level-ups before a choice stack two panels with their buttons in the
// same places: a tap picks the visible top panel's offer and closes only it.
TEST_F(BattlePanelTest, StackedSkillChoicesServeTheTopPanelFirst) {
    EventRecorder recorder({EVT_SKILL_SELECTED});
    SkillSelect* covered = open<SkillSelect>();
    SkillSelect* top = open<SkillSelect>();
    covered->retain();
    top->retain();
    covered->setSkills({1, 2, 3});
    top->setSkills({4, 5, 6});
    tap(top->getChoiceButton(0));
    ASSERT_EQ(recorder.count(EVT_SKILL_SELECTED), 1u);
    EXPECT_EQ(recorder.last(EVT_SKILL_SELECTED)->args.getString("skillid"), "4");
    EXPECT_FALSE(shown(top));
    EXPECT_TRUE(shown(covered));
    // The panel left behind takes the next tap.
    tap(covered->getChoiceButton(2));
    EXPECT_EQ(recorder.last(EVT_SKILL_SELECTED)->args.getString("skillid"), "3");
    EXPECT_FALSE(shown(covered));
    covered->release();
    top->release();
}

TEST_F(BattlePanelTest, SkillChoiceHidesOffersOutsideTheSkillTable) {
    EventRecorder recorder({EVT_SKILL_SELECTED});
    SkillSelect* panel = open<SkillSelect>();
    // Of -1, 9 and 10 only 9 is in the table, and the result counts just that one. It stays on
    // button 1, with its neighbours hidden, and is not moved to the front.
    EXPECT_EQ(panel->setSkills({-1, 9, 10}), 1);
    EXPECT_FALSE(panel->getChoiceButton(0)->isVisible());
    EXPECT_TRUE(panel->getChoiceButton(1)->isVisible());
    EXPECT_FALSE(panel->getChoiceButton(2)->isVisible());
    // The handler is called directly, without a touch, so it has to refuse an unused button by
    // itself and not rely on the button being hidden.
    panel->onSelect(panel->getChoiceButton(2));
    EXPECT_EQ(recorder.count(EVT_SKILL_SELECTED), 0u);
    EXPECT_EQ(panel->setSkills({1, 2}), 2);  // a short offer leaves the third unused
    EXPECT_FALSE(panel->getChoiceButton(2)->isVisible());
}

TEST_F(BattlePanelTest, ReviveButtonPostsReliveAndTheMaskSwallowsOtherTouches) {
    EventRecorder recorder({EVT_PLAYER_RELIVE, EVT_ATTACK});
    engine::ControlButton* below =
        engine::ControlButton::create(engine::NineSliceSprite::create("ui/btn_attack.png"));
    below->setPreferredSize(engine::Size(120, 120));
    below->setPosition(100, 100);
    below->setOnTouchUpInside([](engine::ControlButton*) {
        EventArgs empty;
        AppEvent::GetInstance()->DispatchEvent(EVT_ATTACK, &empty);
    });
    // The attack button joins the scene before the panel, so the panel lies over it.
    screen->addChild(below);
    RelivePanel* panel = open<RelivePanel>();
    panel->retain();
    driver->tap(engine::Vec2(100, 100));
    EXPECT_EQ(recorder.count(EVT_ATTACK), 0u);
    tap(panel->getReliveButton());
    EXPECT_EQ(recorder.count(EVT_PLAYER_RELIVE), 1u);
    EXPECT_FALSE(shown(panel));
    // The same tap as before now gets through. This shows that the earlier count of 0 came from
    // the panel and not from a button placed out of reach.
    driver->tap(engine::Vec2(100, 100));
    EXPECT_EQ(recorder.count(EVT_ATTACK), 1u);
    panel->release();
}

TEST_F(BattlePanelTest, QuitConfirmationCancelsOrLeavesOnceWhateverTheTaps) {
    OverPanel* cancelled = open<OverPanel>();
    cancelled->retain();
    tap(cancelled->getCancelButton());
    EXPECT_FALSE(shown(cancelled));
    cancelled->release();

    OverPanel* panel = open<OverPanel>();
    tap(panel->getConfirmButton());
    tap(panel->getConfirmButton());  // before the fade starts
    // A few frames are enough for the fade to begin but not to end, so the next tap falls inside
    // it.
    driver->advanceFrames(3);
    EXPECT_TRUE(engine::Director::instance().isInTransition());
    tap(panel->getConfirmButton());  // during the fade
    EXPECT_EQ(lobbiesBuilt, 1);
    driver->advanceSeconds(2);
    EXPECT_FALSE(engine::Director::instance().isInTransition());
    // Only the address of screen is compared, since the scene it pointed to may be gone once the
    // fade is over.
    EXPECT_NE(engine::Director::instance().getRunningScene(), screen);
    EXPECT_EQ(lobbiesBuilt, 1);
}

TEST_F(BattlePanelTest, ResultLeavesOnceEvenAfterAQuitAlreadyStartedTheFade) {
    OverPanel* quit = open<OverPanel>();
    tap(quit->getConfirmButton());
    TimeOverPanel* result = open<TimeOverPanel>();
    driver->advanceFrames(2);
    result->onOver(result->getOverButton());
    EXPECT_EQ(lobbiesBuilt, 1);
}

// place counts from 0, so 0 is the winner and 2 is third.
struct RewardCase {
    BATTLETYPE battle;
    int place;
    const char* medal;
    int exp;  // granted experience; 0 = nothing granted
};

class ResultPanelTest : public BattlePanelTest, public ::testing::WithParamInterface<RewardCase> {};

TEST_P(ResultPanelTest, MedalAndRewardsFollowThePlaceAndTheBattleType) {
    const RewardCase& c = GetParam();
    AppCenter* profile = testProfile();
    profile->setBattleType(c.battle);
    // A better place draws from a higher tier: place 0 gives tier 3 and place 2 gives tier 1.
    int tier = 3 - c.place;
    // The generator gets the same seed here and again before setRanking, so the panel's draw
    // repeats this one and the expected skill is known in advance. This holds only while nothing
    // else takes a number between the seeding and the draw.
    srand48(5);
    int drawn = profile->getRandSkillPieceid(tier);
    // This must be worked out before setRanking, which may change the profile it reads. A piece is
    // due only in a battle that grants experience, and only for a skill that is still locked.
    bool grantable = c.exp > 0 && drawn > 0 && !profile->isSkillUnLock(drawn);
    int piecesBefore = drawn > 0 ? profile->getSkillPiece(drawn) : 0;
    int lvlBefore = profile->getPlayerLvl(), expBefore = profile->getPlayerExp();

    TimeOverPanel* panel = open<TimeOverPanel>();
    srand48(5);
    panel->setRanking(c.place);

    EXPECT_EQ(panel->getRankSprite()->getTexture()->name(), c.medal);
    EXPECT_EQ(panel->getReward().place, c.place);
    EXPECT_EQ(panel->getReward().exp, c.exp);
    // The plain sum is checked only if the level stayed the same, so a profile that levels up
    // during the test does not fail here.
    if (profile->getPlayerLvl() == lvlBefore) {
        EXPECT_EQ(profile->getPlayerExp(), expBefore + c.exp);
    }
    if (c.exp == 0) {
        EXPECT_EQ(panel->getReward().fragmentSkill, 0);
        EXPECT_EQ(panel->getPrize(), nullptr);
    } else if (drawn > 0) {
        // Skill ids start at 1 and the cost table at 0, hence the shift by one.
        EXPECT_EQ(SKILL_DIA_COST[drawn - 1], tier);
        EXPECT_EQ(panel->getReward().fragmentSkill, grantable ? drawn : 0);
        EXPECT_EQ(profile->getSkillPiece(drawn), piecesBefore + (grantable ? 1 : 0));
        EXPECT_EQ(panel->getPrize() != nullptr, grantable);
    }
}

// Both battle types show a medal, but only the BATTLE_MULTI rows grant experience: 15, 10 and 5
// for places 0, 1 and 2.
INSTANTIATE_TEST_SUITE_P(Places, ResultPanelTest,
                         ::testing::Values(RewardCase{BATTLE_SINGLE, 0, "ui/diyi.png", 0},
                                           RewardCase{BATTLE_SINGLE, 2, "ui/tong.png", 0},
                                           RewardCase{BATTLE_MULTI, 0, "ui/diyi.png", 15},
                                           RewardCase{BATTLE_MULTI, 1, "ui/dier.png", 10},
                                           RewardCase{BATTLE_MULTI, 2, "ui/tong.png", 5}));

// Place 3 is the first one past the table. A refused place leaves the reward's place at -1, the
// sprite on the "ui/diyi.png" medal, and the profile's level and experience untouched.
TEST_F(BattlePanelTest, ResultRefusesAPlaceOutsideTheRewardsTable) {
    AppCenter* profile = testProfile();
    profile->setBattleType(BATTLE_MULTI);
    for (int place : {-1, 3, 1000}) {
        int exp = profile->getPlayerExp(), lvl = profile->getPlayerLvl();
        TimeOverPanel* panel = open<TimeOverPanel>();
        panel->setRanking(place);
        EXPECT_EQ(panel->getReward().place, -1) << place;
        EXPECT_EQ(panel->getRankSprite()->getTexture()->name(), "ui/diyi.png");
        EXPECT_EQ(profile->getPlayerExp(), exp);
        EXPECT_EQ(profile->getPlayerLvl(), lvl);
    }
}

TEST_F(BattlePanelTest, TipIsSizedToItsTextAndGoneFourSecondsLater) {
    MidTip* tips = open<MidTip>();
    EventArgs args;
    args.setString("tip", "Hello");
    AppEvent::GetInstance()->DispatchEvent(EVT_MID_TIP, &args);
    // The reference follows the holder's live list, so the later size checks see tips being added
    // and removed. Each tip adds two children, and the first of the pair is the one sized to the
    // text.
    const auto& parts = tips->getTipHolder()->getChildren();
    ASSERT_EQ(parts.size(), 2u);
    // The sizes fit 16 per column plus 10: "Hello" has five columns and gives 90, while the two
    // double-width characters below make four columns and give 74.
    EXPECT_EQ(parts[0]->getContentSize(), engine::Size(90, 40));
    EXPECT_EQ(parts[0]->getOpacity(), 0);
    args.setString("tip", "\xe4\xbd\xa0\xe5\xa5\xbd");  // two two-column characters
    AppEvent::GetInstance()->DispatchEvent(EVT_MID_TIP, &args);
    ASSERT_EQ(parts.size(), 4u);  // the first tip stays beside the new one
    EXPECT_EQ(parts[2]->getContentSize(), engine::Size(74, 40));
    driver->advanceSeconds(2);
    EXPECT_EQ(parts[0]->getOpacity(), 255);
    // The clock now stands at 3.9 seconds and both tips are still there. The next step takes it to
    // 4.1, past the four-second limit for both, as they were posted with no time between them.
    driver->advanceSeconds(1.9);
    EXPECT_EQ(parts.size(), 4u);
    driver->advanceSeconds(0.2);
    EXPECT_TRUE(parts.empty());
}

// Leaving the scene must remove the listener too, or the bus would go on calling a tip layer that
// is no longer shown.
TEST_F(BattlePanelTest, TipListensOnlyWhileRunning) {
    MidTip* tips = open<MidTip>();
    EXPECT_EQ(AppEvent::GetInstance()->listenerCount(EVT_MID_TIP), 1u);
    tips->removeFromParent();
    EXPECT_EQ(AppEvent::GetInstance()->listenerCount(EVT_MID_TIP), 0u);
}

}  // namespace
