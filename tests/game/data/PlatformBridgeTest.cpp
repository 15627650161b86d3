/*
 * Exercises the bridge between the game and its Java host in both directions. Outgoing calls reach
 * a registry of fake static methods that append "class.method:code" to hostCalls. Incoming
 * callbacks are called directly and judged by what they leave behind: profile fields, loading
 * overlays on the running scene, bus events, attribution tokens and log lines. Much of that state
 * sits in singletons and in the profile, so the fixture resets it around every test, and the
 * table-driven tests reset it again for each row where a leftover would blur the result.
 */
#include "game/data/PlatformBridge.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/host/Attribution.h"
#include "engine/scene/Scene.h"
#include "game/data/AppCenter.h"
#include "game/data/LoadingLayer.h"
#include "tests/game/battle/fighters/FighterTestSupport.h"
#include "tests/game/support/EventRecorder.h"
#include "tests/support/ScopedJavaBackend.h"

namespace {

using engine::JavaArg;

// A scene to hold the busy overlays, a registry standing in for the host that
// records every call, and a captured log.
class PlatformBridgeTest : public ::testing::Test {
protected:
    // A scene has to be running before a test prompts or counts overlays, because overlays()
    // follows the running scene's pointer without a check.
    void SetUp() override {
        profile = testProfile();
        engine::Director::instance().reset();
        engine::Director::instance().runWithScene(engine::Scene::create());
        startAttribution();
        // All nine pairs of class and method are registered, even those a test does not expect. A
        // call sent to the wrong controller is then recorded under that controller's name and
        // breaks the comparison, instead of going unnoticed. cls and method are captured by value
        // because they change as the loops go on.
        for (const char* cls : {PlatformBridge::AD_CONTROLLER, PlatformBridge::BILLING_CONTROLLER,
                                PlatformBridge::SOCIAL_CONTROLLER})
            for (const char* method : {"sendAdEvent", "startPurchase", "sendFBEvent"})
                java.registry().registerStatic(
                    cls, method, "(I)V", [this, cls, method](const std::vector<JavaArg>& args) {
                        hostCalls.push_back(std::string(cls) + "." + method + ":" +
                                            std::to_string(std::get<int>(args[0])));
                    });
        // The sink captures this, so TearDown has to take it out before the fixture is destroyed.
        engine::setLogSink([this](const std::string& line) { logLines.push_back(line); });
        resetAdState();
    }
    void TearDown() override {
        engine::setLogSink(nullptr);
        resetAdState();
        engine::Director::instance().reset();
    }
    // Starts a fresh attribution session. The table-driven tests call it once per row, so that the
    // tracked events they compare come from that row alone.
    static void startAttribution() {
        engine::Attribution::instance().reset();
        engine::Attribution::instance().start(
            engine::AttributionConfig("t0ken", engine::ATTRIBUTION_ENVIRONMENT_PRODUCTION));
    }
    // Zeroes the fields that the ad and purchase callbacks write. Without it, pendingDiamonds
    // would add up from row to row in PurchaseResults.
    void resetAdState() {
        profile->pendingDiamonds = 0;
        profile->adShowing = profile->interstitialReady = profile->videoReady = 0;
        profile->videoFinished = 0;
        profile->lastInterstitialClose = 0;
    }
    // Counts only direct children of the running scene that carry the overlay's tag; each
    // comparison adds 0 or 1.
    int overlays() const {
        int n = 0;
        for (engine::Node* child : engine::Director::instance().getRunningScene()->getChildren())
            n += child->getTag() == LoadingLayer::TAG;
        return n;
    }
    std::vector<std::string> tracked() const {
        std::vector<std::string> tokens;
        for (const auto& e : engine::Attribution::instance().trackedEvents())
            tokens.push_back(e.eventToken);
        return tokens;
    }
    // Compares whole lines, so a test must give the exact text, including the leading run of
    // signs.
    bool logged(const std::string& line) const {
        for (const std::string& l : logLines)
            if (l == line) return true;
        return false;
    }

    AppCenter* profile = nullptr;
    testutil::ScopedJavaBackend java;
    std::vector<std::string> hostCalls;
    std::vector<std::string> logLines;
};

// These are std::string objects so that + can join them to literals when the expected calls are
// built.
const std::string AD = PlatformBridge::AD_CONTROLLER;
const std::string SOCIAL = PlatformBridge::SOCIAL_CONTROLLER;

// The argument of showAd is a kind, not the code the host receives: kind 2 arrives as code 1, the
// same as showInterstitialAd, while kind 3 arrives as code 3. Kind 1 sends nothing, so seven calls
// leave six entries.
TEST_F(PlatformBridgeTest, AdOperationsLogAndSendTheirCodes) {
    PlatformBridge::loadInterstitialAd();
    PlatformBridge::showInterstitialAd();
    PlatformBridge::loadRewardVideoAd();
    PlatformBridge::showRewardVideoAd();
    PlatformBridge::showAd(2);
    PlatformBridge::showAd(3);
    PlatformBridge::showAd(1);  // no such kind
    EXPECT_EQ(hostCalls, (std::vector<std::string>{AD + ".sendAdEvent:2", AD + ".sendAdEvent:1",
                                                   AD + ".sendAdEvent:0", AD + ".sendAdEvent:3",
                                                   AD + ".sendAdEvent:1", AD + ".sendAdEvent:3"}));
    EXPECT_TRUE(logged("+++++++++++loadInterstitialAd"));
    EXPECT_TRUE(logged("===============sendAdEvent func is exited..."));
}

// With no backend, each call must still return normally. startPurchase reports the failure by
// returning false, and the two methods log different lines.
TEST_F(PlatformBridgeTest, MissingHostMethodsAreLoggedNoOps) {
    engine::JavaBridge::instance().setBackend(nullptr);
    PlatformBridge::sendAdEvent(0);
    EXPECT_FALSE(PlatformBridge::startPurchase(1));
    EXPECT_TRUE(logged("===============sendAdEvent func is not exited..."));
    EXPECT_TRUE(logged("===============func is not exited..."));
    EXPECT_TRUE(hostCalls.empty());
}

// One run through codes 0 to 6, where each step starts from the state the previous one left. Code
// 0 raises interstitialReady, for example, and code 1 has to lower it again, so the calls cannot
// be reordered freely.
TEST_F(PlatformBridgeTest, AdCallbacksFollowTheTable) {
    PlatformBridge::adListener(0);
    EXPECT_EQ(profile->interstitialReady, 1);
    PlatformBridge::adListener(1);
    EXPECT_EQ(profile->interstitialReady, 0);
    EXPECT_EQ(profile->adShowing, 1);
    // A value other than 0 is needed here, since the fixture sets lastInterstitialClose to 0 and a
    // close that stored nothing would otherwise pass.
    profile->runTime = 42.5f;
    PlatformBridge::adListener(2);
    EXPECT_EQ(profile->adShowing, 0);
    EXPECT_FLOAT_EQ(profile->lastInterstitialClose, 42.5f);
    PlatformBridge::adListener(3);
    EXPECT_EQ(profile->videoReady, 1);
    PlatformBridge::adListener(4);
    EXPECT_EQ(profile->videoReady, 0);
    EXPECT_EQ(profile->adShowing, 1);
    PlatformBridge::adListener(5);
    PlatformBridge::adListener(6);
    EXPECT_EQ(profile->videoFinished, 1);
    // Opened events go to attribution and to the social controller (codes 4, 5, 6).
    EXPECT_EQ(tracked(), (std::vector<std::string>{"ma9fy2", "ox1tq7", "kd4nu5"}));
    EXPECT_EQ(hostCalls,
              (std::vector<std::string>{SOCIAL + ".sendFBEvent:4", SOCIAL + ".sendFBEvent:5",
                                        SOCIAL + ".sendFBEvent:6"}));
    EXPECT_TRUE(logged("===========================BLOCK_REWARDED_VIDEO_START"));
}

// Code 7 without an earlier code 6 finds videoFinished at 0. It takes the one prompted overlay
// away, clears adShowing and posts no event.
TEST_F(PlatformBridgeTest, VideoClosedWithoutFinishRemovesAnOverlayAndPostsNothing) {
    EventRecorder events{EVT_VIDEO_FINISHED};
    AppCenter::promptLoadingUI();
    profile->adShowing = 1;
    PlatformBridge::adListener(7);
    EXPECT_EQ(overlays(), 0);
    EXPECT_EQ(profile->adShowing, 0);
    EXPECT_EQ(events.count(EVT_VIDEO_FINISHED), 0u);
}

// Code 6 marks the video as finished, and the close that follows posts the event without a payload
// and clears the mark. Across the two calls the overlays go from one to two. The second close
// finds the mark cleared, so it posts nothing and removes one overlay, going from two to one.
TEST_F(PlatformBridgeTest, VideoFinishedThenClosedPostsOnceAndASecondCloseRemovesAnOverlay) {
    EventRecorder events{EVT_VIDEO_FINISHED};
    AppCenter::promptLoadingUI();
    PlatformBridge::adListener(6);
    PlatformBridge::adListener(7);
    EXPECT_EQ(events.count(EVT_VIDEO_FINISHED), 1u);
    EXPECT_FALSE(events.last(EVT_VIDEO_FINISHED)->hadPayload);
    EXPECT_EQ(overlays(), 2);
    EXPECT_EQ(profile->videoFinished, 0);
    PlatformBridge::adListener(7);
    EXPECT_EQ(events.count(EVT_VIDEO_FINISHED), 1u);
    EXPECT_EQ(overlays(), 1);
}

// The codes -1 and 8 lie right beside the handled range of 0 to 7. The overlay is put up first so
// that a wrongly handled close would show as a count of 0.
TEST_F(PlatformBridgeTest, UnknownCallbackCodesChangeNothing) {
    AppCenter::promptLoadingUI();
    for (int code : {-1, 8, 1000}) PlatformBridge::adListener(code);
    EXPECT_EQ(overlays(), 1);
    EXPECT_EQ(profile->adShowing, 0);
    EXPECT_TRUE(tracked().empty());
}

TEST_F(PlatformBridgeTest, PurchaseResults) {
    struct Case {
        int diamonds;
        int pending;         // pendingDiamonds afterwards
        const char* token;   // pack event, or null
        const char* social;  // social call, or null
        std::size_t awardPosts;
    };
    // Every row starts with nothing pending, so the pending column equals what that result
    // credited. The amount itself selects the pack's token and social code: 60 gives code 0 and
    // 300 gives code 1. Even the rows that credit nothing must remove the overlay and log their
    // amount.
    const Case cases[] = {
        {300, 300, "wy8ze3", "sendFBEvent:1", 1},
        {60, 60, "hc2pd6", "sendFBEvent:0", 1},
        {1280, 1280, "lv6sc4", "sendFBEvent:3", 1},
        {77, 77, nullptr, nullptr, 1},  // credited without an event
        {0, 0, nullptr, nullptr, 0},
        {-50, 0, nullptr, nullptr, 0},  // refused: no purchase takes diamonds away
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.diamonds);
        resetAdState();
        hostCalls.clear();
        startAttribution();
        EventRecorder events{EVT_DIAMOND_AWARD};
        AppCenter::promptLoadingUI();
        PlatformBridge::purchaseResult(c.diamonds);
        EXPECT_EQ(overlays(), 0);
        EXPECT_EQ(profile->pendingDiamonds, c.pending);
        EXPECT_EQ(events.count(EVT_DIAMOND_AWARD), c.awardPosts);
        EXPECT_EQ(tracked(),
                  c.token ? std::vector<std::string>{c.token} : std::vector<std::string>{});
        EXPECT_EQ(hostCalls, c.social ? std::vector<std::string>{SOCIAL + "." + c.social}
                                      : std::vector<std::string>{});
        EXPECT_TRUE(logged("================c++ call from java:" + std::to_string(c.diamonds)));
    }
}

// 2147483000 + 1280 is 2147484280, which is 633 above the largest 32-bit int. Such a result is
// dropped whole, not cut down to fit: the pending amount stays as it was and no award is posted.
TEST_F(PlatformBridgeTest, PurchaseResultsAddUpUntilCreditedAndNeverOverflow) {
    PlatformBridge::purchaseResult(300);
    PlatformBridge::purchaseResult(60);
    EXPECT_EQ(profile->pendingDiamonds, 360);
    profile->pendingDiamonds = 2147483000;
    EventRecorder events{EVT_DIAMOND_AWARD};
    PlatformBridge::purchaseResult(1280);
    EXPECT_EQ(profile->pendingDiamonds, 2147483000);
    EXPECT_EQ(events.count(EVT_DIAMOND_AWARD), 0u);
}

// Ids must match in full: "0021" begins with "002" and still adds nothing. Empty and null ids are
// accepted and ignored.
TEST_F(PlatformBridgeTest, BuySuccessByProductId) {
    struct Case {
        const char* id;
        int added;
    };
    const Case cases[] = {{"002", 180}, {"003", 200}, {"001", 0},
                          {"", 0},      {"0021", 0},  {nullptr, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id ? c.id : "null");
        EventRecorder events{EVT_DIAMOND_CHANGED};
        // The balance carries over from row to row, so only the difference is compared.
        int before = profile->getDiamondCnt();
        PlatformBridge::buySuccess(c.id);
        EXPECT_EQ(profile->getDiamondCnt() - before, c.added);
        EXPECT_EQ(events.count(EVT_DIAMOND_CHANGED), c.added ? 1u : 0u);
    }
    EXPECT_TRUE(tracked().empty());
}

// The token decides the parameter names. A token with two parameters needs both values: "bx4kw9"
// with a null second value sends none, not just the first. An unknown token is still tracked, with
// no parameters.
TEST_F(PlatformBridgeTest, ReportEventPartnerParameters) {
    struct Case {
        const char* token;
        const char* first;
        const char* second;
        std::map<std::string, std::string> params;
    };
    const Case cases[] = {
        {"qa7m2x", "2", nullptr, {{"game_lvl", "2"}}},
        {"qa7m2x", nullptr, nullptr, {}},
        {"bx4kw9", "4", "3.000000", {{"skill", "4"}, {"skill_lvl", "3.000000"}}},
        {"bx4kw9", "4", nullptr, {}},
        {"tn3vr8", "1", "2", {{"talent", "1"}, {"talent_lvl", "2"}}},
        {"zzzzzz", "1", "2", {}},
    };
    for (const Case& c : cases) {
        startAttribution();
        PlatformBridge::reportEvent(c.token, c.first, c.second);
        const auto& events = engine::Attribution::instance().trackedEvents();
        // This has to stop the test on failure, because the next lines read events[0].
        ASSERT_EQ(events.size(), 1u) << c.token;
        EXPECT_EQ(events[0].eventToken, c.token);
        EXPECT_EQ(events[0].partnerParameters, c.params) << c.token;
    }
    EXPECT_TRUE(hostCalls.empty());  // none of these has a social code
}

// The value -1 marks a token that has no social code. packToken answers null for 4, although 4 is
// a valid social code for another token.
TEST(PlatformBridgeTokens, SocialCodesFollowTheTokenTable) {
    EXPECT_EQ(PlatformBridge::socialCode("hc2pd6"), 0);
    EXPECT_EQ(PlatformBridge::socialCode("lv6sc4"), 3);
    EXPECT_EQ(PlatformBridge::socialCode("ma9fy2"), 4);
    EXPECT_EQ(PlatformBridge::socialCode("kd4nu5"), 6);
    EXPECT_EQ(PlatformBridge::socialCode("qa7m2x"), -1);
    EXPECT_EQ(PlatformBridge::packToken(4), nullptr);
}

}  // namespace
