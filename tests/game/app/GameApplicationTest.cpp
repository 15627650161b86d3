/*
 * Checks what the application sets up at launch, in what order, and how it behaves when sent to
 * the background and back. The director, search paths, attribution service and the application's
 * profile and music hooks are shared across the program, so they are reset around each test and
 * lambdas take the place of the real hooks. Launch must configure the engine first, then make the
 * profile, then the title scene. In the background the stored battle type decides whether the
 * frame loop stops.
 */
#include "game/app/GameApplication.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/assets/FileUtils.h"
#include "engine/director/Director.h"
#include "engine/host/Attribution.h"
#include "engine/scene/Scene.h"

namespace {

using engine::Attribution;
using engine::Director;

class GameApplicationTest : public ::testing::Test {
protected:
    void SetUp() override { resetAll(); }
    void TearDown() override { resetAll(); }
    // Runs before a test as well as after it, so state left by other suites does not leak in.
    // Static, since it touches nothing but shared state.
    static void resetAll() {
        Director::instance().reset();
        engine::FileUtils::instance().reset();
        Attribution::instance().reset();
        // The real profile would open the player's store; these tests stand in for it.
        GameApplication::setProfileAccess({[] {}, [] { return BATTLE_SINGLE; }});
        // Tests that do not count music calls enter the background with these empty hooks, so the
        // application has to cope with unset ones.
        GameApplication::setMusicControl({});
    }
    static void TearDownTestSuite() {
        GameApplication::setProfileAccess(GameApplication::appCenterAccess());
        GameApplication::setMusicControl(GameApplication::audioEngineMusic());
    }
};

// What the profile and the title screen may rely on when they are built: the engine is fully
// configured (they load resources and lay out against the design size).
void expectEngineConfigured() {
    Director& director = Director::instance();
    const auto& paths = engine::FileUtils::instance().getSearchPaths();
    EXPECT_NE(std::find(paths.begin(), paths.end(), "res/"), paths.end());
    // Compared exactly, not within a tolerance, so the launch has to set precisely this value.
    EXPECT_EQ(director.getAnimationInterval(), 1.0 / 30.0);
    EXPECT_EQ(director.getWinSize(), engine::Size(960, 540));
    EXPECT_EQ(director.view().getPolicy(), engine::FitPolicy::ExactFit);
    EXPECT_TRUE(Attribution::instance().isStarted());
}

TEST_F(GameApplicationTest, LaunchBuildsProfileAndTitleOnAConfiguredEngine) {
    // Start away from every value the launch sets, so each check below sees the launch's work.
    Director& director = Director::instance();
    director.setAnimationInterval(1.0 / 60.0);
    director.setDesignResolution({480, 320}, engine::FitPolicy::ExactFit);
    ASSERT_FALSE(Attribution::instance().isStarted());

    bool profileMade = false;
    bool titleMade = false;
    engine::Scene* created = nullptr;
    // The order is proved from both sides: the title must not exist when this runs, and the
    // title's creator checks profileMade. The battle type hook is null, as launching does not need
    // it.
    GameApplication::setProfileAccess({[&] {
                                           SCOPED_TRACE("when the profile is made");
                                           expectEngineConfigured();
                                           EXPECT_FALSE(titleMade);
                                           profileMade = true;
                                       },
                                       nullptr});
    GameApplication app;
    app.setTitleSceneCreator([&] {
        SCOPED_TRACE("when the title scene is made");
        expectEngineConfigured();
        EXPECT_TRUE(profileMade) << "the title screen reads the profile";
        // The scene is built before any scene runs, so its constructor cannot rely on a running
        // one.
        EXPECT_EQ(director.getRunningScene(), nullptr);
        titleMade = true;
        created = engine::Scene::create();
        return created;
    });

    ASSERT_EQ(app.run(), 0);
    EXPECT_TRUE(profileMade);
    EXPECT_TRUE(titleMade);
    EXPECT_EQ(director.getRunningScene(), created);
}

// No title creator is set here, so launch has to supply a scene of its own.
TEST_F(GameApplicationTest, LaunchConfiguresTheEngine) {
    GameApplication app;
    ASSERT_TRUE(app.applicationDidFinishLaunching());

    Director& director = Director::instance();
    EXPECT_EQ(director.getAnimationInterval(), 1.0 / 30.0);
    EXPECT_FALSE(director.isDisplayStats());
    EXPECT_EQ(director.getWinSize(), engine::Size(960, 540));
    EXPECT_EQ(director.view().getPolicy(), engine::FitPolicy::ExactFit);
    const auto& paths = engine::FileUtils::instance().getSearchPaths();
    EXPECT_NE(std::find(paths.begin(), paths.end(), "res/"), paths.end());
    EXPECT_NE(director.getRunningScene(), nullptr) << "an empty scene stands in for the title";

    const Attribution& service = Attribution::instance();
    EXPECT_TRUE(service.isStarted());
    EXPECT_EQ(service.appToken(), GameApplication::attributionAppToken());
    EXPECT_FALSE(service.appToken().empty()) << "the build supplies a token";
    EXPECT_EQ(service.environment(), "production");
    EXPECT_EQ(service.logLevel(), engine::AttributionLogLevel::Verbose);
    // Comparing the whole list fixes the order too: the token and log level are in place before
    // the service starts, and nothing is called twice.
    EXPECT_EQ(service.calls(), (std::vector<std::string>{"configure", "logLevel", "start"}));
}

// Neither a disabled attribution service nor a creator that returns null stops the launch: it
// still reports success and a scene is running. Background and foreground work afterwards as well.
TEST_F(GameApplicationTest, LaunchGoesOnWithoutAttributionAndWithAFailedTitle) {
    Attribution::instance().setEnabled(false);
    GameApplication app;
    app.setTitleSceneCreator([]() -> engine::Scene* { return nullptr; });
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    EXPECT_NE(Director::instance().getRunningScene(), nullptr);
    EXPECT_FALSE(Attribution::instance().isStarted());
    EXPECT_TRUE(Attribution::instance().calls().empty());

    app.applicationDidEnterBackground();
    EXPECT_FALSE(Director::instance().isAnimating());
    app.applicationWillEnterForeground();
    EXPECT_TRUE(Director::instance().isAnimating());
}

struct BackgroundCase {
    BATTLETYPE type;
    bool animatesInBackground;
    // Out of the three drawFrame() calls made while in the background.
    uint64_t framesDrawnInBackground;
};

// Music and attribution pause for both battle types; the frame loop is the one thing that differs.
TEST_F(GameApplicationTest, BackgroundFreezesOnlySingleBattles) {
    const BackgroundCase CASES[] = {
        {BATTLE_SINGLE, false, 0},
        {BATTLE_MULTI, true, 3},
    };
    for (const BackgroundCase& c : CASES) {
        SCOPED_TRACE(c.type == BATTLE_SINGLE ? "single" : "multi");
        // Both cases run in one test, so the second needs its own clean start. It has to come
        // before the hooks are set, because it would overwrite them.
        resetAll();
        int musicPaused = 0, musicResumed = 0;
        BATTLETYPE type = c.type;
        GameApplication::setProfileAccess({nullptr, [&] { return type; }});
        GameApplication::setMusicControl({[&] { ++musicPaused; }, [&] { ++musicResumed; }});
        GameApplication app;
        ASSERT_TRUE(app.applicationDidFinishLaunching());
        Director& director = Director::instance();

        // Two rounds, so that the counters must equal the round number: a pause or resume that is
        // missed or doubled in either round breaks the match.
        for (int pair = 1; pair <= 2; ++pair) {
            app.applicationDidEnterBackground();
            EXPECT_EQ(director.isAnimating(), c.animatesInBackground);
            EXPECT_TRUE(Attribution::instance().isPaused());
            uint64_t before = director.getTotalFrames();
            // Called directly in place of the main loop. A stopped director counts none of these
            // frames, a running one counts all three.
            for (int i = 0; i < 3; ++i) director.drawFrame();
            EXPECT_EQ(director.getTotalFrames() - before, c.framesDrawnInBackground);

            app.applicationWillEnterForeground();
            EXPECT_TRUE(director.isAnimating());
            EXPECT_FALSE(Attribution::instance().isPaused());
            EXPECT_EQ(musicPaused, pair);
            EXPECT_EQ(musicResumed, pair);
            EXPECT_EQ(Attribution::instance().pauseCount(), pair);
            EXPECT_EQ(Attribution::instance().resumeCount(), pair);
        }
    }
}

// The hook returns the current value of type, so changing the variable between two trips to the
// background shows that the application asks again each time instead of remembering its first
// answer.
TEST_F(GameApplicationTest, TheStoredBattleTypeDecidesEachTime) {
    // Back in the lobby after a multi battle the loop keeps running; once a
    // single battle has been started it freezes again.
    BATTLETYPE type = BATTLE_MULTI;
    GameApplication::setProfileAccess({nullptr, [&] { return type; }});
    GameApplication app;
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    app.applicationDidEnterBackground();
    EXPECT_TRUE(Director::instance().isAnimating());
    app.applicationWillEnterForeground();

    type = BATTLE_SINGLE;
    app.applicationDidEnterBackground();
    EXPECT_FALSE(Director::instance().isAnimating());
    app.applicationWillEnterForeground();
    EXPECT_TRUE(Director::instance().isAnimating());
}

}  // namespace
