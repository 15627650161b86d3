#include "game/ui/lobby/StartScene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/host/Attribution.h"
#include "engine/host/JavaBridge.h"
#include "engine/scene/DigitLabel.h"
#include "engine/scene/TextLabel.h"
#include "game/ui/battle/GameLoading.h"
#include "game/ui/lobby/AwardPannel.h"
#include "tests/engine/storage/StoreFaults.h"
#include "tests/game/data/LogCapture.h"
#include "tests/game/ui/lobby/LobbyFixture.h"
#include "tests/support/ScopedJavaBackend.h"

namespace {

// Selector bands: "left" spans y 66..426 in the layout, in three bands of 120.
constexpr float LEFT_X = 70;
// The middle of each band, from the top down: 366 in 306..426, 246 in 186..306 and 126 in 66..186.
constexpr float BAND_Y[3] = {66 + 300, 66 + 180, 66 + 60};  // battle, skills, talents
constexpr float MID_X = 520;                                // between the two battle buttons

class StartSceneTest : public LobbyTest {};

TEST_F(StartSceneTest, BuildsFromTheLayoutWithThePagesStacked) {
    ASSERT_NE(openLobby(), nullptr);
    for (const char* name :
         {"battleCon",     "skillCon",  "techCon",  "left",        "mid",
          "freeBoxBtn",    "singleBtn", "multiBtn", "water_front", "water_behind",
          "lobby_bg_boat", "name",      "nameBtn",  "levelCon",    "diamondCon",
          "diamondBtn",    "closeBtn",  "sv",       "bottom",      "lobby_btn_panel"})
        EXPECT_NE(widget(name), nullptr) << name;
    EXPECT_EQ(pageY(0), 0);
    EXPECT_EQ(pageY(1), -540);
    EXPECT_EQ(pageY(2), -1080);
    EXPECT_EQ(lobby->getChooseIndex(), 0);
    EXPECT_EQ(lobby->getLevelLabel()->getString(), std::to_string(profile()->getPlayerLvl()));
    EXPECT_EQ(lobby->getDiamondLabel()->getString(), std::to_string(profile()->getDiamondCnt()));
}

TEST_F(StartSceneTest, SelectorBandsSwitchTabs) {
    openLobby();
    struct Case {
        float y;
        int index;
    };
    // The top edge selects battle, the bottom edge talents.
    const Case cases[] = {{BAND_Y[2], 2}, {BAND_Y[1], 1}, {426, 0}, {66, 2}, {BAND_Y[0], 0}};
    for (const Case& c : cases) {
        driver->tap(engine::Vec2(LEFT_X, c.y));
        driver->advanceSeconds(1.0);
        EXPECT_EQ(lobby->getChooseIndex(), c.index) << c.y;
        // A page stands at 540 times its distance from the chosen one. With talents chosen, index
        // 2, the pages are at 1080, 540 and 0.
        for (int i = 0; i < 3; ++i) EXPECT_EQ(pageY(i), (c.index - i) * 540.0f);
        // The selector turns 60 degrees per tab: -60 for battle, 0 for skills and 60 for talents.
        EXPECT_FLOAT_EQ(widget("lobby_btn_panel")->getRotation(), c.index * 60.0f - 60.0f);
    }
}

TEST_F(StartSceneTest, SelectorTouchEndingOutsideDoesNothing) {
    openLobby();
    // Begins on the talents band and is released at the same height but far to the right. The
    // choice depends on where the touch ends, so the tab must stay.
    drag(engine::Vec2(LEFT_X, BAND_Y[2]), engine::Vec2(MID_X, BAND_Y[2]));
    driver->advanceSeconds(1.0);
    EXPECT_EQ(lobby->getChooseIndex(), 0);
}

TEST_F(StartSceneTest, ShortDragMovesNothingLongDragSnapsInItsDirection) {
    openLobby();
    drag(engine::Vec2(MID_X, 200), engine::Vec2(MID_X, 235));  // under 40 points
    driver->advanceSeconds(1.0);
    EXPECT_EQ(pageY(0), 0);
    EXPECT_EQ(lobby->getChooseIndex(), 0);

    // Upwards: the pages follow the finger, then snap to the next page below.
    driver->touchBegan(engine::Vec2(MID_X, 100));
    driver->touchMoved(engine::Vec2(MID_X, 130));
    EXPECT_EQ(pageY(0), 0);  // 30 points from the start: under the threshold
    // The pages move by this step alone, 250 - 130 = 120 points, and not by the 150 points since
    // the touch began.
    driver->touchMoved(engine::Vec2(MID_X, 250));
    EXPECT_EQ(pageY(0), 120);  // beyond it, the step moves the pages
    driver->touchEnded(engine::Vec2(MID_X, 250));
    driver->advanceSeconds(2.0);
    EXPECT_EQ(lobby->getChooseIndex(), 1);

    // Downwards from the skill page: back to battle.
    drag(engine::Vec2(MID_X, 300), engine::Vec2(MID_X, 200));
    driver->advanceSeconds(2.0);
    EXPECT_EQ(lobby->getChooseIndex(), 0);
}

TEST_F(StartSceneTest, DraggingPastEitherEndClampsEveryPage) {
    openLobby();
    driver->touchBegan(engine::Vec2(MID_X, 400));
    // The first step is already 50 points, past the threshold of 40, so the clamp is what keeps
    // the pages still here.
    driver->touchMoved(engine::Vec2(MID_X, 350));
    driver->touchMoved(engine::Vec2(MID_X, 300));  // the battle page would go below 0
    for (int i = 0; i < 3; ++i) EXPECT_EQ(pageY(i), -540.0f * i) << i;
    driver->touchEnded(engine::Vec2(MID_X, 300));

    // Goes straight to the talent page, and the wait lets the move finish before the next touch
    // starts.
    lobby->midConChange(2);
    driver->advanceSeconds(2.0);
    driver->touchBegan(engine::Vec2(MID_X, 100));
    driver->touchMoved(engine::Vec2(MID_X, 150));
    driver->touchMoved(engine::Vec2(MID_X, 200));  // the talent page would go above 0
    for (int i = 0; i < 3; ++i) EXPECT_EQ(pageY(i), (2 - i) * 540.0f) << i;
    driver->touchEnded(engine::Vec2(MID_X, 200));
}

TEST_F(StartSceneTest, ASwipeEndingOnABattleButtonStartsNothing) {
    openLobby();
    engine::Vec2 single = centreOf(widget("singleBtn"));
    // Starts 60 points below the button's centre and ends right on it. That is longer than the
    // 40-point threshold, so it counts as a swipe although the release is on the button.
    drag(single + engine::Vec2(0, -60), single);
    driver->advanceFrames(3);
    EXPECT_EQ(engine::Director::instance().getRunningScene()->getChildren().front(), lobby);
}

TEST_F(StartSceneTest, BattleButtonsStoreTheTypeReportAndLoad) {
    struct Case {
        const char* button;
        BATTLETYPE type;
        const char* level;
    };
    for (const Case& c :
         {Case{"multiBtn", BATTLE_MULTI, "2"}, Case{"singleBtn", BATTLE_SINGLE, "1"}}) {
        // Reset for each case, so that exactly one event belongs to this tap.
        engine::Attribution::instance().reset();
        engine::Attribution::instance().start(
            engine::AttributionConfig("t", engine::ATTRIBUTION_ENVIRONMENT_PRODUCTION));
        // Stores the opposite type first; otherwise a tap that wrote nothing could still pass.
        profile()->setBattleType(c.type == BATTLE_SINGLE ? BATTLE_MULTI : BATTLE_SINGLE);
        openLobby();
        tap(widget(c.button));
        driver->advanceFrames(2);
        EXPECT_EQ(profile()->getBattleType(), c.type);
        const auto& events = engine::Attribution::instance().trackedEvents();
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0].partnerParameters.at("game_lvl"), c.level);
        engine::Node* running =
            engine::Director::instance().getRunningScene()->getChildren().front();
        EXPECT_NE(dynamic_cast<GameLoading*>(running), nullptr);
    }
}

TEST_F(StartSceneTest, FreeBoxAsksForAVideoOrSaysItIsLoading) {
    openLobby();
    EventRecorder tips{EVT_MID_TIP};
    tap(widget("freeBoxBtn"));
    ASSERT_EQ(tips.count(EVT_MID_TIP), 1u);
    EXPECT_EQ(tips.last(EVT_MID_TIP)->args.getString("tip"), "RewardedVideo is loading");
    EXPECT_EQ(overlays(), 0);
    // Set by hand in place of the host's report that a video is ready. The same tap now puts up
    // the overlay and adds no second tip.
    profile()->videoReady = 1;
    tap(widget("freeBoxBtn"));
    EXPECT_EQ(overlays(), 1);
    EXPECT_EQ(tips.count(EVT_MID_TIP), 1u);
}

TEST_F(StartSceneTest, VideoAwardsTenADayThenNothing) {
    const std::string key = StartScene::rewardedKey(today());
    struct Case {
        int before;
        bool awarded;
        const char* label;
    };
    // The label shows what is left of ten: after the first video 10 - 1 = 9, after the tenth 0.
    // With ten already counted there is no award and the count stays at 10.
    for (const Case& c : {Case{0, true, "x9"}, Case{9, true, "x0"}, Case{10, false, "x0"}}) {
        SCOPED_TRACE(c.before);
        store().setInt(key, c.before);
        openLobby();
        // Read after the lobby opened, because entering can credit pending diamonds and would
        // spoil the comparison.
        int diamonds = profile()->getDiamondCnt();
        // The free box's own overlay, then the host's second one when the video closes.
        AppCenter::promptLoadingUI();
        AppCenter::promptLoadingUI();
        lobby->onFinishedVideo(nullptr);
        driver->advanceSeconds(2.9);
        EXPECT_EQ(profile()->getDiamondCnt(), diamonds);  // 3 s later, not before
        // Brings the total to 3.2 s, just past the delay of 3 s.
        driver->advanceSeconds(0.3);
        EXPECT_EQ(profile()->getDiamondCnt(), diamonds + (c.awarded ? 10 : 0));
        // The fallback of -1 can't be mistaken for a real count, so a missing entry would show up.
        EXPECT_EQ(store().getInt(key, -1), c.awarded ? c.before + 1 : c.before);
        EXPECT_EQ(lobby->getFreeBoxLabel()->getString(), c.label);
        EXPECT_EQ(overlays(), 0);
        EXPECT_EQ(profile()->pendingDiamonds, 0);
    }
    // Another day's count is its own.
    store().setInt(StartScene::rewardedKey(today() - 1), 10);
    // Yesterday's key is full while today's is empty, so a label of x10 proves that the day is
    // part of the key.
    store().setInt(key, 0);
    openLobby();
    EXPECT_EQ(lobby->getFreeBoxLabel()->getString(), "x10");
}

TEST_F(StartSceneTest, AwardDialogShowsOnlyCreditedDiamonds) {
    openLobby();
    int diamonds = profile()->getDiamondCnt();
    profile()->pendingDiamonds = 300;
    AppCenter::promptLoadingUI();
    lobby->showDiamondAnim(nullptr);
    // The pending amount moves into the balance once and is then set to 0, so showing the dialog
    // again can't credit it twice.
    EXPECT_EQ(profile()->getDiamondCnt(), diamonds + 300);
    EXPECT_EQ(profile()->pendingDiamonds, 0);
    EXPECT_EQ(overlays(), 0);
    EXPECT_EQ(lobby->getDiamondLabel()->getString(), std::to_string(diamonds + 300));
    AwardPannel* award = nullptr;
    for (engine::Node* child : lobby->getChildren())
        if (auto* a = dynamic_cast<AwardPannel*>(child)) award = a;
    ASSERT_NE(award, nullptr);
    EXPECT_EQ(award->getAmount(), 300);
}

TEST_F(StartSceneTest, DiamondsLeftPendingWhileAwayAreCreditedOnReturn) {
    int diamonds = profile()->getDiamondCnt();
    // Set before the lobby exists, so no listener of this scene could have heard about it; the
    // credit has to come from entering.
    profile()->pendingDiamonds = 680;  // a purchase answered during a battle
    openLobby();
    EXPECT_EQ(profile()->getDiamondCnt(), diamonds + 680);
    EXPECT_EQ(profile()->pendingDiamonds, 0);
    bool award = false;
    for (engine::Node* child : lobby->getChildren())
        award |= dynamic_cast<AwardPannel*>(child) != nullptr;
    EXPECT_TRUE(award);
}

// Counts only code 1, the request to show an interstitial, and ignores the other codes sent to the
// same method.
class InterstitialTest : public LobbyTest {
protected:
    void SetUp() override {
        LobbyTest::SetUp();
        java.registry().registerStatic("com/pellmor/qz/AdController", "sendAdEvent", "(I)V",
                                       [this](const std::vector<engine::JavaArg>& a) {
                                           if (std::get<int>(a[0]) == 1) ++shown;
                                       });
        // Other tests also open the lobby and so raise today's counts in the shared store. Both
        // counts and the last day start from 0 here.
        for (const std::string& key :
             {StartScene::timedInterstitialKey(today()), StartScene::entryCountKey(today())})
            store().setInt(key, 0);
        store().setInt(StartScene::LAST_INTERSTITIAL_DAY, 0);
    }
    int shown = 0;
    testutil::ScopedJavaBackend java;
};

TEST_F(InterstitialTest, TimedRuleAfter300SecondsOfRunningTime) {
    openLobby();
    driver->advanceFrames(2);  // the entry rule has had its turn: first entry, nothing
    EXPECT_EQ(shown, 0);
    profile()->runTime = 299.9f;
    driver->advanceFrames(1);
    EXPECT_EQ(shown, 0);
    profile()->runTime = 300.5f;
    driver->advanceFrames(1);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(store().getInt(StartScene::LAST_INTERSTITIAL_DAY, 0), today());
    // Not turned into an advertisement: asked again each frame, up to ten a day.
    driver->advanceFrames(20);
    // One request came before and twenty frames follow, but only nine more are allowed: 1 + 9 =
    // 10.
    EXPECT_EQ(shown, 10);
    EXPECT_EQ(store().getInt(StartScene::timedInterstitialKey(today()), 0), 10);
    // An advertisement on screen holds the rule.
    store().setInt(StartScene::timedInterstitialKey(today()), 0);
    // The day's count was just set back to 0, so this flag is the only thing that changed in the
    // way of a further request.
    profile()->adShowing = 1;
    driver->advanceFrames(3);
    EXPECT_EQ(shown, 10);
}

TEST_F(InterstitialTest, EntryRuleFromTheThirdEntryOnceADay) {
    for (int entry = 1; entry <= 4; ++entry) {
        openLobby();
        driver->advanceFrames(2);
        // Entries one and two ask for nothing and the third asks once. The fourth leaves the total
        // at 1, although the entry count still rises to 4.
        EXPECT_EQ(shown, entry >= 3 ? 1 : 0) << entry;
    }
    EXPECT_EQ(store().getInt(StartScene::entryCountKey(today()), 0), 4);
}

TEST_F(InterstitialTest, EntryRuleDoesNotFireAfterTheTimedOneToday) {
    // Five earlier entries are enough for the entry rule, so only the stored day can hold it back.
    store().setInt(StartScene::entryCountKey(today()), 5);
    store().setInt(StartScene::LAST_INTERSTITIAL_DAY, today());
    openLobby();
    driver->advanceFrames(2);
    EXPECT_EQ(shown, 0);
}

// A day's count the profile cannot save is said once, and no advertisement is
// asked for whose daily limit could not be kept (else the timed rule asks on
// every frame).
TEST_F(InterstitialTest, ACountThatCannotBeSavedIsSaidOnceAndAsksForNothing) {
    struct Case {
        const char* name;
        std::string refused;
        int entriesBefore;  // lobby entries already counted today
    };
    const Case cases[] = {
        {"timed count", StartScene::timedInterstitialKey(today()), 0},
        {"entry count on the third entry", StartScene::entryCountKey(today()), 2},
        {"the day of the last interstitial", StartScene::LAST_INTERSTITIAL_DAY, 2},
    };
    const std::string path = store().path();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        store().setInt(StartScene::entryCountKey(today()), c.entriesBefore);
        store().setInt(StartScene::timedInterstitialKey(today()), 0);
        store().setInt(StartScene::LAST_INTERSTITIAL_DAY, 0);
        shown = 0;
        refuseWritesOf(path, c.refused);
        {
            LogCapture log;
            profile()->runTime = 400;
            openLobby();
            driver->advanceFrames(20);
            EXPECT_EQ(shown, 0);
            // The free box still pays a watched video.
            int diamonds = profile()->getDiamondCnt();
            lobby->sendVideoAward();
            EXPECT_EQ(profile()->getDiamondCnt(), diamonds + StartScene::VIDEO_DIAMONDS);
            auto said = std::count_if(log.lines.begin(), log.lines.end(), [](const std::string& l) {
                return l.rfind("lobby: ", 0) == 0;
            });
            EXPECT_EQ(said, 1);
        }
        allowWritesAgain(path);
        driver->runScene(engine::Scene::create());
        driver->advanceFrames(2);
    }
}

TEST_F(StartSceneTest, ListenersLiveExactlyWhileOnStage) {
    openLobby();
    // More than one listener would handle a single award event several times.
    EXPECT_EQ(AppEvent::GetInstance()->listenerCount(EVT_DIAMOND_AWARD), 1u);
    driver->runScene(engine::Scene::create());
    // Gives the old scene time to leave the stage, which is when its listener has to be gone.
    driver->advanceFrames(2);
    EXPECT_EQ(AppEvent::GetInstance()->listenerCount(EVT_DIAMOND_AWARD), 0u);
}

TEST_F(StartSceneTest, WaterRunsLeftAndWraps) {
    openLobby();
    engine::Widget* front = widget("water_front");
    engine::Widget* behind = widget("water_behind");
    driver->advanceFrames(3);
    // After three frames the front layer has moved 10 points per frame and the one behind it 5.
    EXPECT_EQ(front->getPosition().x, -30);
    EXPECT_EQ(behind->getPosition().x, -15);
    // Placed at the wrap point: the next frame must start over at 0 instead of going on to -970.
    front->setPosition(-960, 0);
    driver->advanceFrames(1);
    EXPECT_EQ(front->getPosition().x, 0);
}

}  // namespace
