/*
 * Sets up the engine at launch and reacts to the app going to the background and back. Launch runs
 * in a fixed order: attribution, search path, director settings, profile, event bus, then the
 * first scene. The profile and music are reached through process-wide hooks, whose battle type
 * decides whether the frame loop stops in the background.
 */
#include "game/app/GameApplication.h"

#include "engine/assets/FileUtils.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/host/Attribution.h"
#include "engine/scene/Scene.h"
#include "game/app/AppEvent.h"
#include "game/data/AppCenter.h"

// The real token is supplied with the build (BRAWLER_ATTRIBUTION_APP_TOKEN).
// Without one the service fails to start and the game runs on without it.
#ifndef BRAWLER_ATTRIBUTION_APP_TOKEN
#define BRAWLER_ATTRIBUTION_APP_TOKEN ""
#endif

namespace {

GameApplication::ProfileAccess& profileAccess() {
    // Built on first use, so a setter called before launch replaces an already constructed default
    // instead of being overwritten by it later.
    static GameApplication::ProfileAccess access = GameApplication::appCenterAccess();
    return access;
}

GameApplication::MusicControl& musicControl() {
    static GameApplication::MusicControl control = GameApplication::audioEngineMusic();
    return control;
}

}  // namespace

GameApplication::ProfileAccess GameApplication::appCenterAccess() {
    // GetInstance() is called inside the lambdas, so merely building the hooks does not create the
    // profile.
    return {[] { AppCenter::GetInstance(); },
            [] { return AppCenter::GetInstance()->getBattleType(); }};
}

GameApplication::MusicControl GameApplication::audioEngineMusic() {
    return {[] { engine::AudioEngine::instance().pauseBackgroundMusic(); },
            [] { engine::AudioEngine::instance().resumeBackgroundMusic(); }};
}

const char* GameApplication::attributionAppToken() {
    return BRAWLER_ATTRIBUTION_APP_TOKEN;
}

void GameApplication::setProfileAccess(ProfileAccess access) {
    profileAccess() = std::move(access);
}

void GameApplication::setMusicControl(MusicControl control) {
    musicControl() = std::move(control);
}

BATTLETYPE GameApplication::currentBattleType() {
    const auto& read = profileAccess().battleType;
    // With an empty hook the answer is BATTLE_SINGLE, so the frame loop freezes in the background.
    return read ? read() : BATTLE_SINGLE;
}

bool GameApplication::applicationDidFinishLaunching() {
    engine::AttributionConfig config(attributionAppToken(),
                                     engine::ATTRIBUTION_ENVIRONMENT_PRODUCTION);
    config.setLogLevel(engine::AttributionLogLevel::Verbose);
    engine::Attribution::instance().start(config);  // a failed start does not stop the launch

    // Every resource name of the game is relative to this root.
    engine::FileUtils::instance().addSearchPath("res/");

    engine::Director& director = engine::Director::instance();
    director.setDisplayStats(false);
    director.setAnimationInterval(FRAME_INTERVAL);

    director.setDesignResolution({DESIGN_WIDTH, DESIGN_HEIGHT}, engine::FitPolicy::ExactFit);

    // Comes after the search path is set, because making the profile loads tables, and before the
    // title scene is built, so that scene can rely on the profile.
    if (profileAccess().create) profileAccess().create();

    AppEvent::GetInstance();

    engine::Scene* title = titleSceneCreator_ ? titleSceneCreator_() : nullptr;
    // Null means either that no creator was set or that it failed; only a failure is logged, and
    // both cases fall back to an empty scene so the director has one to run.
    if (!title) {
        if (titleSceneCreator_) engine::log("launch: the title scene failed to build");
        title = engine::Scene::create();
    }
    director.runWithScene(title);
    return true;
}

void GameApplication::applicationDidEnterBackground() {
    // Multi battles go on in the background; single battles and menus freeze.
    if (currentBattleType() == BATTLE_SINGLE) engine::Director::instance().stopAnimation();
    engine::Attribution::instance().onPause();
    if (musicControl().pause) musicControl().pause();
}

void GameApplication::applicationWillEnterForeground() {
    // Uses the same test as on entering the background, so a multi battle, whose loop was left
    // running, does not get a second start.
    if (currentBattleType() == BATTLE_SINGLE) engine::Director::instance().startAnimation();
    engine::Attribution::instance().onResume();
    if (musicControl().resume) musicControl().resume();
}
