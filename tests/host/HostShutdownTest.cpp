// The host's one shutdown path, in each of its modes, with a battle arena in
// the running scene. Each case runs in a child process that ends with exit(),
// so static destruction runs as it does when brawler ends: under the sanitizer
// build, a node unregistering from an already destroyed event bus ends the
// child with an error report and a non-zero status.
#include "host/desktop/HostShutdown.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>

#include "engine/assets/FileUtils.h"
#include "engine/director/Director.h"
#include "engine/render/Renderer.h"
#include "engine/render/sdl/OffscreenRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/storage/KeyValueStore.h"
#include "game/app/GameApplication.h"
#include "game/battle/arena/GameLayer.h"
#include "host/desktop/DesktopWindow.h"

namespace {

constexpr int FRAMES = 5;

engine::Scene* arenaScene() {
    engine::Scene* scene = engine::Scene::create();
    GameLayer* arena = GameLayer::create();
    if (!arena) std::_Exit(3);
    scene->addChild(arena);
    return scene;
}

// Starts the game with an arena as its first scene, runs a few frames the way
// the mode does, shuts down and exits.
void runMode(const std::function<void(GameApplication&)>& mode) {
    engine::KeyValueStore::setSharedPath(engine::KeyValueStore::IN_MEMORY);
    engine::FileUtils::instance().setResourceRoot(BRAWLER_RES_DIR);
    GameApplication app;
    app.setTitleSceneCreator(arenaScene);
    mode(app);
    HostShutdown::run();
    std::exit(0);
}

void headless(GameApplication& app) {
    if (app.run() != 0) std::_Exit(4);
    for (int i = 0; i < FRAMES; ++i) engine::Director::instance().drawFrame();
}

void screenshot(GameApplication& app) {
    static engine::OffscreenRenderer offscreen(960, 540);
    engine::setActiveRenderer(&offscreen);
    headless(app);
    engine::setActiveRenderer(nullptr);
}

void window(GameApplication& app) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) std::_Exit(5);
    static auto desktop = std::make_unique<DesktopWindow>();
    DesktopWindow::Settings settings;
    settings.frames = FRAMES;
    if (!desktop->open(settings)) std::_Exit(6);
    desktop->activateRenderer();
    if (app.run() != 0) std::_Exit(4);
    desktop->run(&app);
    engine::Director::instance().reset();
}

TEST(HostShutdownDeathTest, EveryModeEndsCleanlyWithAnArenaInTheScene) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    struct Case {
        const char* name;
        void (*mode)(GameApplication&);
    };
    const Case CASES[] = {{"headless", headless}, {"screenshot", screenshot}, {"window", window}};
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.name);
        EXPECT_EXIT(runMode(c.mode), ::testing::ExitedWithCode(0), "");
    }
}

}  // namespace
