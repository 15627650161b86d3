// The window's own event rules, fed with SDL events pushed in-process (the
// dummy video driver): which window changes are the application's
// background and foreground moments, and what losing the focus lets go.
#include "host/desktop/DesktopWindow.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Application.h"
#include "engine/director/Director.h"
#include "engine/scene/Scene.h"

namespace {

class RecordingApp : public engine::Application {
public:
    bool applicationDidFinishLaunching() override { return true; }
    void applicationDidEnterBackground() override { calls.push_back("background"); }
    void applicationWillEnterForeground() override { calls.push_back("foreground"); }
    std::vector<std::string> calls;
};

class DesktopWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);  // a window without any display
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS), 0) << SDL_GetError();
        DesktopWindow::Settings settings;
        settings.frames = 1;  // run() handles what is queued, draws one frame, returns
        ASSERT_TRUE(window->open(settings));
        window->activateRenderer();
        engine::Director::instance().runWithScene(engine::Scene::create());
    }
    void TearDown() override {
        engine::Director::instance().reset();
        window.reset();
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }

    // Queues the window events and lets the window handle them.
    void deliver(std::initializer_list<SDL_WindowEventID> events) {
        for (SDL_WindowEventID id : events) {
            SDL_Event e{};
            e.type = SDL_WINDOWEVENT;
            e.window.event = Uint8(id);
            SDL_PushEvent(&e);
        }
        window->run(&app);
    }

    RecordingApp app;
    std::unique_ptr<DesktopWindow> window = std::make_unique<DesktopWindow>();
};

TEST_F(DesktopWindowTest, MinimiseAndRestoreAreReportedOncePerChange) {
    struct Case {
        std::initializer_list<SDL_WindowEventID> events;
        std::vector<std::string> calls;
    };
    const Case CASES[] = {
        {{SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED}, {"background", "foreground"}},
        // X11 reports hidden + minimised on unmap; a second one changes nothing.
        {{SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_MINIMIZED}, {"background"}},
        {{SDL_WINDOWEVENT_RESTORED}, {"foreground"}},                 // ends the case above
        {{SDL_WINDOWEVENT_RESTORED, SDL_WINDOWEVENT_MAXIMIZED}, {}},  // never went away
        {{SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_MAXIMIZED}, {"background", "foreground"}},
        {{SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_HIDDEN}, {}},  // not minimised
    };
    int index = 0;
    for (const Case& c : CASES) {
        SCOPED_TRACE(index++);
        app.calls.clear();
        deliver(c.events);
        EXPECT_EQ(app.calls, c.calls);
    }
}

TEST_F(DesktopWindowTest, LosingTheFocusLetsGoOfHeldKeys) {
    int stops = 0;
    window->pad().setOnStop([&] { ++stops; });
    window->pad().press(engine::PAD_UP, SDL_SCANCODE_W);
    ASSERT_TRUE(window->pad().isMoving());
    deliver({SDL_WINDOWEVENT_FOCUS_LOST});
    EXPECT_FALSE(window->pad().isMoving());
    EXPECT_EQ(stops, 1);
}

// The frame is the drawable: on a 2x HiDPI screen a point covers four pixels,
// yet a click must land on the same design point as on a plain screen.
TEST(DesktopWindowMapping, PointsMapThroughTheDrawableOnEveryAxis) {
    struct Case {
        engine::Size points, drawable;
        int x, y;
        engine::Vec2 design;
    };
    const Case CASES[] = {
        {{960, 540}, {960, 540}, 480, 270, {480, 270}},
        {{960, 540}, {1920, 1080}, 480, 270, {480, 270}},  // HiDPI 2x
        {{960, 540}, {1920, 1080}, 0, 0, {0, 540}},        // top-left is design y max
        {{1200, 400}, {2400, 800}, 300, 100, {240, 405}},  // each axis on its own
        {{640, 720}, {1280, 1440}, 640, 720, {960, 0}},    // bottom-right corner
    };
    engine::Director& director = engine::Director::instance();
    director.setDesignResolution({960, 540}, engine::FitPolicy::ExactFit);
    for (const Case& c : CASES) {
        director.setFrameSize(c.drawable);
        engine::Vec2 got = DesktopWindow::pointToDesign(c.x, c.y, c.points, c.drawable);
        EXPECT_NEAR(got.x, c.design.x, 1e-3) << c.points.width << "x" << c.points.height;
        EXPECT_NEAR(got.y, c.design.y, 1e-3) << c.points.width << "x" << c.points.height;
    }
    director.reset();
}

}  // namespace
