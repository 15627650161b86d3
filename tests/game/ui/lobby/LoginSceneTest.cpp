/*
 * Checks what entering the login scene asks of the advertisement host and how its start button
 * leads to the lobby. The fixture replaces the host's sendAdEvent with a handler that appends
 * every code to a list, so both the requests and their order can be compared. The handler is
 * registered before a login scene runs, because the requests are made on entry. The second test
 * steps the clock through the fade and looks at the running scene before and after it.
 */
#include "game/ui/lobby/LoginScene.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/host/JavaBridge.h"
#include "game/ui/lobby/StartScene.h"
#include "tests/game/ui/lobby/LobbyFixture.h"
#include "tests/support/ScopedJavaBackend.h"

namespace {

class LoginSceneTest : public LobbyTest {
protected:
    void SetUp() override {
        LobbyTest::SetUp();
        java.registry().registerStatic("com/pellmor/qz/AdController", "sendAdEvent", "(I)V",
                                       [this](const std::vector<engine::JavaArg>& a) {
                                           codes.push_back(std::get<int>(a[0]));
                                       });
    }
    std::vector<int> codes;
    testutil::ScopedJavaBackend java;
};

TEST_F(LoginSceneTest, EachEntryPreloadsAnInterstitialThenAVideo) {
    run<LoginScene>(LoginScene::scene());
    EXPECT_EQ(codes, (std::vector<int>{2, 0}));
    run<LoginScene>(LoginScene::scene());
    driver->advanceFrames(2);
    EXPECT_EQ(codes, (std::vector<int>{2, 0, 2, 0}));
}

TEST_F(LoginSceneTest, StartFadesToTheLobbyWhileTheClockRuns) {
    LoginScene* login = run<LoginScene>(LoginScene::scene());
    engine::Node* start = login->getChildByName("startBtn");
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(start->getContentSize(), engine::Size(260, 90));  // the button picture's size
    float before = profile()->runTime;
    tap(start);
    tap(start);  // a second tap during the fade starts nothing more
    // At 0.4 s the fade must still be going on; after 0.6 s more, one second in total, the lobby
    // has to be the running scene.
    driver->advanceSeconds(0.4);
    EXPECT_TRUE(engine::Director::instance().isInTransition());
    driver->advanceSeconds(0.6);
    engine::Node* running = engine::Director::instance().getRunningScene()->getChildren().front();
    EXPECT_NE(dynamic_cast<StartScene*>(running), nullptr);
    EXPECT_GT(profile()->runTime, before + 0.3f);
}

}  // namespace
