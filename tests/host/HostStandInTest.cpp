// The desktop stand-in of the Java host, end to end through the game's bridge:
// the advertisement and purchase dialogs on screen, tapped through the real
// touch dispatcher, and the callbacks they send back in the host's order.
#include "host/desktop/HostStandIn.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/assets/FileUtils.h"
#include "engine/director/Director.h"
#include "engine/director/HeadlessDriver.h"
#include "engine/host/JavaBridge.h"
#include "engine/scene/ControlButton.h"
#include "engine/scene/Scene.h"
#include "engine/storage/KeyValueStore.h"
#include "game/data/AppCenter.h"
#include "game/data/LoadingLayer.h"
#include "game/data/PlatformBridge.h"
#include "host/desktop/HostDialog.h"
#include "tests/game/support/EventRecorder.h"
#include "tests/support/ScopedJavaBackend.h"

namespace {

class HostStandInTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::KeyValueStore::setSharedPath(engine::KeyValueStore::IN_MEMORY);
        engine::FileUtils::instance().setResourceRoot(BRAWLER_RES_DIR);
        profile = AppCenter::GetInstance();
        engine::Director::instance().reset();
        driver = std::make_unique<engine::HeadlessDriver>();
        driver->runScene(engine::Scene::create());
        // The waits in the tests are fitted to these settings: 0.3 s is enough for a load to be
        // reported and 1.2 s for the video to finish, while 0.4 s is still too early. Change them
        // together.
        HostStandIn::install(java.registry(), {1.0f, 0.1f});
        // The profile is a shared instance that outlives the fixture, so values left by an earlier
        // test must be cleared here.
        profile->pendingDiamonds = 0;
        profile->videoReady = profile->videoFinished = profile->adShowing = 0;
    }
    void TearDown() override {
        driver.reset();
        engine::Director::instance().reset();
    }
    // Counts only the direct children of the running scene; each tag comparison adds 0 or 1.
    int overlays() const {
        int n = 0;
        for (engine::Node* child : engine::Director::instance().getRunningScene()->getChildren())
            n += child->getTag() == LoadingLayer::TAG;
        return n;
    }
    // A tap on a dialog button through the touch dispatcher.
    void tapButton(int index) {
        // A missing dialog ends only this helper; the calling test runs on to its own checks.
        HostDialog* dialog = HostStandIn::currentDialog();
        ASSERT_NE(dialog, nullptr);
        // The button's position is used unconverted as the tap point, so the dialog's layout must
        // keep the two the same.
        engine::Vec2 at = dialog->getButton(index)->getPosition();
        driver->tap(at);
        // Callers check the outcome straight after the tap, so the frames that let it take effect
        // are run here.
        driver->advanceFrames(2);
    }

    AppCenter* profile = nullptr;
    std::unique_ptr<engine::HeadlessDriver> driver;
    testutil::ScopedJavaBackend java;
};

TEST_F(HostStandInTest, LoadRequestsReportTheAdReadyLater) {
    PlatformBridge::loadRewardVideoAd();
    PlatformBridge::loadInterstitialAd();
    EXPECT_EQ(profile->videoReady, 0);  // never inside the game's own call
    driver->advanceSeconds(0.3);
    EXPECT_EQ(profile->videoReady, 1);
    EXPECT_EQ(profile->interstitialReady, 1);
}

TEST_F(HostStandInTest, VideoWatchedToTheEndEarnsTheReward) {
    EventRecorder events{EVT_VIDEO_FINISHED};
    AppCenter::promptLoadingUI();
    PlatformBridge::showRewardVideoAd();
    driver->advanceFrames(2);
    EXPECT_EQ(profile->adShowing, 1);
    EXPECT_EQ(profile->videoFinished, 0);
    // The video finishes while its dialog is still up: tapButton below needs that dialog to exist,
    // and only then is it closed.
    driver->advanceSeconds(1.2);
    EXPECT_EQ(profile->videoFinished, 1);
    tapButton(0);
    EXPECT_EQ(HostStandIn::currentDialog(), nullptr);
    EXPECT_EQ(profile->adShowing, 0);
    EXPECT_EQ(events.count(EVT_VIDEO_FINISHED), 1u);
    EXPECT_EQ(overlays(), 2);  // the lobby's own and the award's
}

TEST_F(HostStandInTest, VideoClosedEarlyEarnsNothing) {
    EventRecorder events{EVT_VIDEO_FINISHED};
    AppCenter::promptLoadingUI();
    PlatformBridge::showRewardVideoAd();
    driver->advanceSeconds(0.4);
    tapButton(0);
    // Together with the 0.4 s above this passes the 1.2 s at which a watched video has finished,
    // so a countdown that survived the close would show up in the checks.
    driver->advanceSeconds(1.0);
    EXPECT_EQ(events.count(EVT_VIDEO_FINISHED), 0u);
    EXPECT_EQ(profile->videoFinished, 0);
    // The loading overlay has to go even when there is no reward, or the lobby would stay covered.
    EXPECT_EQ(overlays(), 0);
}

TEST_F(HostStandInTest, PurchaseConfirmedOrCancelled) {
    struct Case {
        int button;
        int pending;
        std::size_t awards;
    };
    // Button 0 confirms: 300 diamonds pending and one award event. Button 1 cancels: neither. Both
    // must leave no overlay behind.
    for (const Case& c : {Case{0, 300, 1}, Case{1, 0, 0}}) {
        SCOPED_TRACE(c.button);
        // Both cases share one profile, so the first case's 300 would otherwise still be there
        // when the second expects 0. The recorder is new in each pass for the same reason.
        profile->pendingDiamonds = 0;
        EventRecorder events{EVT_DIAMOND_AWARD};
        AppCenter::promptLoadingUI();
        ASSERT_TRUE(PlatformBridge::startPurchase(1));
        driver->advanceFrames(1);
        ASSERT_NE(HostStandIn::currentDialog(), nullptr);
        EXPECT_EQ(HostStandIn::currentDialog()->getMessage(),
                  "Buy 300 diamonds? (a desktop test purchase)");
        tapButton(c.button);
        EXPECT_EQ(profile->pendingDiamonds, c.pending);
        EXPECT_EQ(events.count(EVT_DIAMOND_AWARD), c.awards);
        EXPECT_EQ(overlays(), 0);
    }
}

TEST_F(HostStandInTest, TouchesOutsideTheButtonsAreSwallowed) {
    PlatformBridge::startPurchase(0);
    driver->advanceFrames(1);
    // A point near the bottom left corner, away from the buttons: the tap must neither close the
    // dialog nor buy anything.
    driver->tap(engine::Vec2(20, 20));
    driver->advanceFrames(2);
    EXPECT_NE(HostStandIn::currentDialog(), nullptr);
    EXPECT_EQ(profile->pendingDiamonds, 0);
}

TEST_F(HostStandInTest, ADialogLeftBehindByASceneChangeAnswersAsClosed) {
    EventRecorder events{EVT_DIAMOND_AWARD};
    PlatformBridge::startPurchase(3);
    driver->advanceFrames(1);
    ASSERT_NE(HostStandIn::currentDialog(), nullptr);
    // The dialog belongs to the scene being replaced. currentDialog() must then give null rather
    // than a stale pointer, and the unanswered purchase must award nothing.
    driver->runScene(engine::Scene::create());
    driver->advanceFrames(2);
    EXPECT_EQ(HostStandIn::currentDialog(), nullptr);
    EXPECT_EQ(profile->pendingDiamonds, 0);
    EXPECT_EQ(events.count(EVT_DIAMOND_AWARD), 0u);
}

TEST_F(HostStandInTest, TheBackKeyClosesTheDialog) {
    PlatformBridge::startPurchase(2);
    driver->advanceFrames(1);
    // The key goes through the director, as a tap goes through the touch dispatcher, and must
    // count as a refusal: the dialog closes with no diamonds pending.
    engine::Director::instance().dispatchKeyBack();
    driver->advanceFrames(2);
    EXPECT_EQ(HostStandIn::currentDialog(), nullptr);
    EXPECT_EQ(profile->pendingDiamonds, 0);
}

}  // namespace
