// The desktop host: command line, resource root, and one of three modes:
// a window, an offscreen screenshot, or headless.
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "engine/assets/FileUtils.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/sdl/SdlMixerBackend.h"
#include "engine/director/Director.h"
#include "engine/host/JavaBridge.h"
#include "engine/host/JavaRegistry.h"
#include "engine/render/FontResolver.h"
#include "engine/render/Renderer.h"
#include "engine/render/gl/GlRenderer.h"
#include "engine/render/sdl/FontconfigLookup.h"
#include "engine/render/sdl/OffscreenRenderer.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/storage/ProfileLocation.h"
#include "engine/storage/ProfileLock.h"
#include "game/app/GameApplication.h"
#include "game/data/AppCenter.h"
#include "game/ui/battle/KeyboardPadAdapter.h"
#include "game/ui/lobby/ScreenFlow.h"
#include "host/desktop/BattleHost.h"
#include "host/desktop/BattleReport.h"
#include "host/desktop/CommandLine.h"
#include "host/desktop/DemoScene.h"
#include "host/desktop/DesktopWindow.h"
#include "host/desktop/EglOffscreenContext.h"
#include "host/desktop/HostShutdown.h"
#include "host/desktop/HostStandIn.h"
#include "host/desktop/InputTrace.h"
#include "host/desktop/PresentGate.h"
#include "host/desktop/ResourceRoot.h"
#include "host/desktop/StartScreen.h"
#include "host/desktop/XWindowWatch.h"
#include "host/desktop/lab/LabBatch.h"
#include "host/desktop/lab/LabReport.h"
#include "host/desktop/settings/SettingsController.h"
#include "host/desktop/settings/SettingsFile.h"

namespace {

// Set when the options ask for a battle (always for headless runs).
BattleHost* battleHost = nullptr;
// Given the battle's result at its end (a balance-lab worker's match).
std::function<void(const BattleReport&)> reportSink;

std::string executableDir() {
    char* base = SDL_GetBasePath();
    std::string dir = base ? base : "";
    SDL_free(base);
    return dir;
}

// The stand-in of the host's services, unless --no-host asks for none (every
// lookup then fails, as on a device without them).
void installHost(const CommandLine& options) {
    if (options.noHost) {
        engine::JavaBridge::instance().setBackend(nullptr);
        return;
    }
    auto registry = std::make_unique<engine::JavaRegistry>();
    HostStandIn::install(*registry, HostStandIn::Options{});
    engine::JavaBridge::instance().setBackend(std::move(registry));
}

// False (and one line said) when the game could not start.
bool launch(GameApplication& app, const CommandLine& options, InputTrace* trace = nullptr,
            bool interactive = false) {
    GameApplication::setMusicControl(
        {[] { engine::AudioEngine::instance().pauseBackgroundMusic(); },
         [] { engine::AudioEngine::instance().resumeBackgroundMusic(); }});
    // The title screen first, the lobby after a battle; modes below may replace the first.
    ScreenFlow::install(app);
    if (StartScreen::Creator first = StartScreen::creator(options.screen))
        app.setTitleSceneCreator(first);
    installHost(options);
    if (options.demo) {
        app.setTitleSceneCreator([trace] {
            DemoScene* demo = DemoScene::create();
            if (trace) demo->setOnTaps([trace](int taps) { trace->note("demo taps %d", taps); });
            return demo;
        });
    }
    std::string why;
    if (battleHost && !battleHost->beforeLaunch(app, why)) {
        std::fprintf(stderr, "brawler: %s\n", why.c_str());
        return false;
    }
    // --seed replaces the clock seed: a new profile's drawn name follows it too. The match
    // is seeded again once the launch is done, so its draws do not depend on the profile.
    if (options.seed) AppCenter::setLaunchSeed(*options.seed);
    if (app.run() != 0) {
        std::fprintf(stderr, "brawler: start-up failed\n");
        return false;
    }
    if (options.seed) srand48(*options.seed);
    if (battleHost && !battleHost->afterLaunch(interactive, why)) {
        std::fprintf(stderr, "brawler: %s\n", why.c_str());
        return false;
    }
    return true;
}

// The offscreen backend --renderer asks for; null after one line saying why.
struct OffscreenBackend {
    std::unique_ptr<EglOffscreenContext> context;  // GL only; outlives the renderer
    std::unique_ptr<engine::Renderer> renderer;
};

OffscreenBackend makeOffscreen(const CommandLine& options) {
    OffscreenBackend b;
    const int w = options.windowWidth, h = options.windowHeight;
    if (options.renderer == "gl") {
        std::string why;
        b.context = EglOffscreenContext::create(w, h, why);
        if (!b.context) {
            std::fprintf(stderr, "brawler: no OpenGL ES 2.0 context for the screenshot: %s\n",
                         why.c_str());
            return b;
        }
        auto gl = std::make_unique<engine::GlRenderer>(engine::Size(float(w), float(h)));
        if (!gl->valid()) {
            std::fprintf(stderr, "brawler: the OpenGL ES 2.0 renderer cannot start\n");
            return b;
        }
        b.renderer = std::move(gl);
        return b;
    }
    auto sdl = std::make_unique<engine::OffscreenRenderer>(w, h);
    if (!sdl->surface()) {
        std::fprintf(stderr, "brawler: cannot create a %dx%d offscreen surface: %s\n", w, h,
                     SDL_GetError());
        return b;
    }
    b.renderer = std::move(sdl);
    return b;
}

int runScreenshot(const CommandLine& options) {
    // Nobody hears an offscreen run.
    engine::AudioEngine::instance().setDeviceWanted(false);
    OffscreenBackend backend = makeOffscreen(options);
    if (!backend.renderer) return 1;
    engine::Renderer& offscreen = *backend.renderer;
    PresentGate gate(offscreen);
    engine::setActiveRenderer(&gate);
    GameApplication app;
    if (!launch(app, options)) {
        engine::setActiveRenderer(nullptr);
        return 1;
    }
    engine::Director& director = engine::Director::instance();
    director.setFrameSize(offscreen.outputSize());
    long drawn = 0;
    for (long frame = 1; frame <= options.atFrame; ++frame) {
        if (battleHost && !battleHost->beforeFrame()) break;
        gate.setOpen(frame == options.atFrame);
        director.drawFrame();
        drawn = frame;
        if (battleHost) battleHost->afterFrame();
    }
    int status = 0;
    if (drawn < options.atFrame) {
        // The battle ended first: there is no such frame to write.
        std::fprintf(stderr,
                     "brawler: the battle ended at frame %ld, before frame %ld; no screenshot\n",
                     drawn, options.atFrame);
        status = 1;
    } else if (!offscreen.savePng(options.screenshot)) {
        status = 1;  // the renderer has said why, in one line
    } else {
        std::printf("brawler: wrote frame %ld to %s\n", options.atFrame,
                    options.screenshot.c_str());
        std::fflush(stdout);
    }
    // The picture ends the battle's run as --frames would: result, results file, end of the
    // recording (so that it replays to this frame).
    if (battleHost && battleHost->finish(drawn == options.atFrame) != 0) status = 1;
    engine::setActiveRenderer(nullptr);
    return status;
}

int runHeadless(const CommandLine& given) {
    // Nobody hears a headless run: no sound system is even started.
    engine::AudioEngine::instance().setDeviceWanted(false);
    // Without a display a battle is played even if none was asked for.
    CommandLine options = given;
    std::unique_ptr<BattleHost> own;
    if (!battleHost) {
        own = std::make_unique<BattleHost>(options);
        std::string why;
        if (!own->prepare(options, why)) {
            std::fprintf(stderr, "brawler: %s\n", why.c_str());
            return 2;
        }
        battleHost = own.get();
    }
    GameApplication app;
    int status = launch(app, options) ? battleHost->runHeadless(options.frames) : 1;
    if (own) battleHost = nullptr;
    return status;
}

// Chooses the profile file and locks it; a non-zero exit status when another
// process holds it. ":memory:" is a throwaway profile and needs no lock.
int lockProfile(const CommandLine& options, std::unique_ptr<engine::ProfileLock>& lock) {
    std::string path =
        options.profile.empty() ? engine::ProfileLocation::defaultPath() : options.profile;
    engine::KeyValueStore::setSharedPath(path);
    if (path == engine::KeyValueStore::IN_MEMORY) return 0;
    std::string why;
    switch (engine::ProfileLock::acquire(path, lock, why)) {
        case engine::ProfileLock::Result::Held:
            return 0;
        case engine::ProfileLock::Result::InUse:
            std::fprintf(stderr, "brawler: the profile %s is in use by another brawler process\n",
                         path.c_str());
            return 2;
        case engine::ProfileLock::Result::Unavailable:
            break;
    }
    // Mostly the store cannot use the file either (a folder that cannot be written), and then
    // it has said so itself, once; the lock's own line is for a profile that is kept unlocked.
    if (engine::KeyValueStore::shared().isPersistent())
        std::fprintf(stderr, "brawler: cannot lock the profile %s (%s)\n", path.c_str(),
                     why.c_str());
    return 0;
}

// False when there is no display for a window; `refused` says why when one is
// named (DISPLAY, WAYLAND_DISPLAY) but cannot be used.
bool hasDisplay(std::string& refused) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"})
            if (const char* named = std::getenv(name); named && *named) refused = SDL_GetError();
        return false;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    bool real = driver && std::strcmp(driver, "dummy") != 0 &&
                std::strcmp(driver, "offscreen") != 0 && SDL_GetNumVideoDisplays() > 0;
    if (!real) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return real;
}

int runWindow(const CommandLine& options) {
    // Without controller support the keyboard and mouse still work.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS) != 0)
        std::fprintf(stderr, "brawler: no gamepad support: %s\n", SDL_GetError());
    InputTrace* trace = options.traceInput.empty() ? nullptr : InputTrace::open(options.traceInput);
    SettingsController kept(
        options.settings.empty() ? SettingsFile::defaultPath() : options.settings, trace);
    const DesktopSettings& saved = kept.load();
    auto window = std::make_unique<DesktopWindow>();
    DesktopWindow::Settings settings;
    // The command line wins over the settings for this run.
    settings.width = options.windowGiven ? options.windowWidth : saved.windowWidth;
    settings.height = options.windowGiven ? options.windowHeight : saved.windowHeight;
    settings.fullscreen = options.fullscreen || (!options.windowGiven && saved.fullscreen);
    settings.speed = options.speed;
    settings.frames = options.frames;
    settings.gl = options.renderer == "gl";
    if (!window->open(settings)) {
        // Asked for a window: playing headless instead would hide the failure.
        if (settings.gl)
            std::fprintf(stderr, "brawler: cannot draw with OpenGL ES 2.0 in a window\n");
        else
            std::fprintf(stderr, "brawler: cannot open a window: %s\n",
                         window->openError().c_str());
        if (trace) trace->release();
        return 1;
    }
    window->activateRenderer();
    KeyboardPadAdapter adapter(window->pad());
    if (battleHost) battleHost->attach(*window);
    window->setTrace(trace);
    kept.attach(*window);
    GameApplication app;
    bool started = launch(app, options, trace, true);
    if (started) window->run(&app);
    int status = started && battleHost ? battleHost->finish() : 0;
    if (const char* why = XWindowWatch::lost()) {
        std::fprintf(stderr, "brawler: %s; the game ends\n", why);
        status = 1;
    }
    // The scene tree goes while the window's renderer still exists.
    engine::Director::instance().reset();
    if (trace) trace->release();
    return started ? status : 1;
}

// Everything the options ask for but --help and the balance lab.
int runBrawler(CommandLine options) {
    std::string refused;
    bool headless = options.screenshot.empty() && (options.headless || !hasDisplay(refused));
    if (!refused.empty()) {
        // Headless only without any display: a broken one is a fault to see.
        std::fprintf(stderr, "brawler: cannot open a window: %s (--headless plays without one)\n",
                     refused.c_str());
        return 1;
    }
    std::unique_ptr<BattleHost> battle;
    if (BattleHost::wanted(options, headless)) {
        battle = std::make_unique<BattleHost>(options);
        std::string why;
        if (!battle->prepare(options, why)) {
            std::fprintf(stderr, "brawler: %s\n", why.c_str());
            return 2;
        }
        battleHost = battle.get();
        if (reportSink) battle->setReportSink(reportSink);
    }
    ResourceRoot root = ResourceRoot::locate(options.res, executableDir());
    if (!root.problem.empty()) std::fprintf(stderr, "brawler: %s\n", root.problem.c_str());
    engine::FileUtils::instance().setResourceRoot(root.dir);
    // Only for a font the bundle lacks (a build without it).
    engine::FontResolver::instance().setSystemLookup(engine::FontconfigLookup::match);
    engine::AudioEngine::instance().setBackend(std::make_unique<engine::SdlMixerBackend>());
    // Before anything opens the profile (the launch does), and held to the end.
    std::unique_ptr<engine::ProfileLock> lock;
    if (int refused = lockProfile(options, lock)) return refused;
    int status = 0;
    if (!options.screenshot.empty()) {
        status = runScreenshot(options);
    } else if (headless) {
        status = runHeadless(options);
    } else {
        status = runWindow(options);
    }
    HostShutdown::run();
    return status;
}

// A lab worker's match, in the process forked for it: the brawler run its
// command line names, with the result taken from the battle's end.
bool playLabMatch(const LabMatch& match, LabResult& result, std::string& error) {
    std::vector<std::string> args = match.arguments();
    args.insert(args.begin(), "brawler");
    std::vector<const char*> argv;
    for (const std::string& a : args) argv.push_back(a.c_str());
    CommandLine options = CommandLine::parse(int(argv.size()), argv.data());
    if (!options.error.empty()) {
        error = options.error;
        return false;
    }
    bool reported = false;
    reportSink = [&](const BattleReport& report) {
        result = report.labResult();
        reported = true;
    };
    int status = runBrawler(options);
    if (status == 0 && reported) return true;
    error = reported ? "exit status " + std::to_string(status) : "the battle gave no result";
    return false;
}

int runLab(const LabOptions& lab) {
    if (lab.mode == LabOptions::Mode::REPORT) return LabReport::run(lab);
    // Refused before any match rather than failing in every worker.
    ResourceRoot root = ResourceRoot::locate(lab.res, executableDir());
    if (!root.problem.empty()) {
        std::fprintf(stderr, "brawler: %s\n", root.problem.c_str());
        return 2;
    }
    return LabBatch::run(lab, playLabMatch);
}

}  // namespace

int main(int argc, char** argv) {
    CommandLine options = CommandLine::parse(argc, argv);
    if (!options.error.empty()) {
        std::fprintf(stderr, "brawler: %s\n%s\n", options.error.c_str(), CommandLine::HELP_HINT);
        return 2;
    }
    if (options.help) {
        std::fputs(CommandLine::usage(), stdout);
        return 0;
    }
    if (options.lab) return runLab(*options.lab);
    return runBrawler(options);
}
