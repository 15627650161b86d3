#include "host/desktop/DesktopWindow.h"

#include <algorithm>

#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>

#include "engine/actions/ActionManager.h"
#include "engine/assets/FileUtils.h"
#include "engine/base/Application.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/director/TouchDispatcher.h"
#include "engine/render/FramePacer.h"
#include "engine/render/sdl/WindowRenderer.h"
#include "engine/scene/Scene.h"
#include "host/desktop/DesktopTextInput.h"
#include "host/desktop/GlWindowRenderer.h"
#include "host/desktop/InputTrace.h"
#include "host/desktop/PresentGate.h"
#include "host/desktop/XWindowWatch.h"

using engine::Director;

namespace {
const char* const ICON = "icons/brawler_128.png";
constexpr Uint32 IDLE_WAIT_MS = 500;
// A stick pushed this far (of 32767) counts as playing with the gamepad.
constexpr int STICK_CURSOR_THRESHOLD = 8000;
}  // namespace

DesktopWindow::DesktopWindow() = default;

// Tears down in reverse order of creation: the gate is built on the renderer and the renderer on
// the window. The active renderer is cleared first, if it is this gate, so that the engine is not
// left with a dangling pointer.
DesktopWindow::~DesktopWindow() {
    if (engine::activeRenderer() == gate_.get()) engine::setActiveRenderer(nullptr);
    gate_.reset();
    renderer_.reset();
    if (window_) SDL_DestroyWindow(window_);
}

bool DesktopWindow::open(const Settings& settings) {
    settings_ = settings;
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (settings.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    if (settings.gl) {
        GlWindowRenderer::requestContext();
        flags |= SDL_WINDOW_OPENGL;
    }
    window_ = SDL_CreateWindow("Brawler", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               settings.width, settings.height, flags);
    if (!window_) {
        openError_ = SDL_GetError();
        return false;
    }
    setIcon();
    if (settings.gl) {
        renderer_ = GlWindowRenderer::create(window_);
        if (!renderer_) {
            openError_ = "no OpenGL ES 2.0 renderer for it";
            return false;
        }
    } else {
        auto sdl = std::make_unique<engine::WindowRenderer>(window_);
        if (!sdl->valid()) {
            openError_ = "no renderer for it";
            return false;
        }
        renderer_ = std::move(sdl);
    }
    // After the renderer, which may have made the window anew (for OpenGL).
    XWindowWatch::install(window_);
    gate_ = std::make_unique<PresentGate>(*renderer_);
    updateFrameSize();
    DesktopTextInput::install();
    return true;
}

// The icon of the resource tree; without one the window keeps the system's.
void DesktopWindow::setIcon() {
    std::string path = engine::FileUtils::instance().fullPathForFilename(ICON);
    if (path.empty()) return;
    if (SDL_Surface* icon = IMG_Load(path.c_str())) {
        SDL_SetWindowIcon(window_, icon);
        SDL_FreeSurface(icon);
    }
}

void DesktopWindow::activateRenderer() {
    // Registers the gate rather than the bare renderer; otherwise run could not hold back
    // presentation.
    engine::setActiveRenderer(gate_.get());
}

void DesktopWindow::updateFrameSize() {
    // The drawable size, which differs from the window size on HiDPI screens.
    Director::instance().setFrameSize(renderer_->outputSize());
}

void DesktopWindow::traceFrameSize(const char* what) {
    if (!trace_) return;
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    engine::Size frame = renderer_->outputSize();
    trace_->note("%s window %dx%d frame %dx%d", what, w, h, int(frame.width), int(frame.height));
}

bool DesktopWindow::isFullscreen() const {
    return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

void DesktopWindow::toggleFullscreen() {
    setFullscreen(!isFullscreen());
}

void DesktopWindow::setFullscreen(bool fullscreen) {
    if (SDL_SetWindowFullscreen(window_, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
        engine::log("desktop: cannot change fullscreen: %s", SDL_GetError());
    updateFrameSize();
    traceFrameSize(isFullscreen() ? "fullscreen on" : "fullscreen off");
}

void DesktopWindow::setWindowSize(int width, int height) {
    SDL_SetWindowSize(window_, width, height);  // outside fullscreen it shows at once
    updateFrameSize();
}

void DesktopWindow::showCursor(bool shown) {
    if (shown == cursorShown_) return;
    cursorShown_ = shown;
    SDL_ShowCursor(shown ? SDL_ENABLE : SDL_DISABLE);
    if (trace_) trace_->note(shown ? "cursor shown" : "cursor hidden");
}

void DesktopWindow::run(engine::Application* app) {
    Director& director = Director::instance();
    const uint64_t frequency = SDL_GetPerformanceFrequency();
    engine::FramePacer pacer(frequency, director.getAnimationInterval(), settings_.speed);
    pacer.start(SDL_GetPerformanceCounter());
    uint64_t reportedSkips = 0;
    long framesRun = 0;
    quit_ = false;
    while (!quit_) {
        SDL_Event event;
        while (SDL_PollEvent(&event)) handle(event, app);
        if (XWindowWatch::lost()) break;  // the caller says why
        bool stopped = minimised_ && !director.isAnimating();
        if (stopped != idle_ && trace_)
            trace_->note(stopped ? "frame loop stopped" : "frame loop running");
        idle_ = stopped;
        if (stopped) {
            waitWhileStopped(app);
            continue;
        }
        if (restartPacing_) {
            pacer.start(SDL_GetPerformanceCounter());
            restartPacing_ = false;
        }
        int due = pacer.framesDue(SDL_GetPerformanceCounter());
        if (pacer.slotsSkipped() != reportedSkips) {
            engine::log("desktop: %llu frame(s) behind, skipped",
                        (unsigned long long)(pacer.slotsSkipped() - reportedSkips));
            reportedSkips = pacer.slotsSkipped();
        }
        for (int i = 0; i < due && !quit_; ++i) {
            if (beforeFrame_ && !beforeFrame_()) {
                quit_ = true;
                break;
            }
            gate_->setOpen(i == due - 1 && !minimised_);  // draw only the newest frame
            director.drawFrame();
            if (afterFrame_) afterFrame_();
            if (++framesRun == 1) traceFrameSize("ready");
            traceScreen();
            traceSettled(i == due - 1 && !minimised_);
            if (settings_.frames >= 0 && framesRun >= settings_.frames) quit_ = true;
        }
        if (eachLoop_) eachLoop_();
        if (due == 0) {
            uint64_t wait = pacer.ticksUntilNextSlot(SDL_GetPerformanceCounter());
            Uint32 ms = Uint32(wait * 1000 / frequency);
            if (ms > 1) SDL_Delay(ms - 1);  // wake a little early; the pacer decides
        }
    }
}

void DesktopWindow::waitWhileStopped(engine::Application* app) {
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, IDLE_WAIT_MS)) handle(event, app);
    restartPacing_ = true;  // no burst of the frames missed while stopped
}

void DesktopWindow::traceScreen() {
    if (!trace_) return;
    engine::Scene* scene = Director::instance().getRunningScene();
    if (!scene || scene->getChildren().empty()) return;
    engine::Node* screen = scene->getChildren().front();
    const std::string& name = screen->getName();
    if (!name.empty() && name != screen_) {
        screen_ = name;
        trace_->note("screen %s", name.c_str());
    }
    std::vector<const engine::Node*> nodes;
    std::vector<std::string> names;
    for (const engine::Node* parent : {static_cast<engine::Node*>(scene), screen})
        for (const engine::Node* child : parent->getChildren())
            if (child != screen && !child->getName().empty()) {
                nodes.push_back(child);
                names.push_back(child->getName());
            }
    for (std::size_t i = 0; i < shownNodes_.size(); ++i)
        if (std::find(nodes.begin(), nodes.end(), shownNodes_[i]) == nodes.end())
            trace_->note("gone %s", shownNames_[i].c_str());
    for (std::size_t i = 0; i < nodes.size(); ++i)
        if (std::find(shownNodes_.begin(), shownNodes_.end(), nodes[i]) == shownNodes_.end())
            trace_->note("shown %s", names[i].c_str());
    shownNodes_ = std::move(nodes);
    shownNames_ = std::move(names);
}

void DesktopWindow::traceSettled(bool presented) {
    if (!trace_) return;
    Director& director = Director::instance();
    if (director.isInTransition()) {
        fading_ = true;
    } else if (fading_ && presented) {
        trace_->note("faded");
        fading_ = false;
    }
    if (director.isInTransition() || director.actionManager().hasEndingActions()) settling_ = true;
    if (trace_->lines() != settledAt_) settling_ = true;
    if (!settling_ || !presented || director.isInTransition() ||
        director.actionManager().hasEndingActions())
        return;
    trace_->note("settled");
    settledAt_ = trace_->lines();
    settling_ = false;
}

void DesktopWindow::handle(const SDL_Event& event, engine::Application* app) {
    switch (event.type) {
        case SDL_QUIT:
            quit_ = true;
            return;
        case SDL_SYSWMEVENT:
            XWindowWatch::notice(event);
            return;
        case SDL_WINDOWEVENT:
            handleWindowEvent(event, app);
            return;
        case SDL_MOUSEMOTION:
            if (event.motion.xrel != 0 || event.motion.yrel != 0) showCursor(true);
            handleMouse(event);
            return;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            showCursor(true);
            handleMouse(event);
            return;
        case SDL_KEYDOWN:
        case SDL_CONTROLLERBUTTONDOWN:
            showCursor(false);
            break;
        case SDL_CONTROLLERAXISMOTION:
            if (std::abs(event.caxis.value) > STICK_CURSOR_THRESHOLD) showCursor(false);
            break;
        default:
            break;
    }
    if (eventFilter_ && eventFilter_(event)) return;
    if (DesktopTextInput::handle(event)) return;
    switch (mapper_.handle(event)) {
        case engine::HOST_BACK:
            if (trace_) trace_->note("back");
            Director::instance().dispatchKeyBack();
            break;
        case engine::HOST_TOGGLE_FULLSCREEN:
            toggleFullscreen();
            break;
        case engine::HOST_SETTINGS:  // the event filter's, when it has settings
        case engine::HOST_NONE:
            break;
    }
}

void DesktopWindow::handleWindowEvent(const SDL_Event& event, engine::Application* app) {
    switch (event.window.event) {
        // SDL sends this for size changes made by the program as well as by the user.
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            updateFrameSize();
            traceFrameSize("size");
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
            // A repeated event is ignored, so background and foreground notices to the application
            // come in pairs.
            if (minimised_) break;
            minimised_ = true;
            if (trace_) trace_->note("background");
            if (app) app->applicationDidEnterBackground();
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
            // Maximising a window that was not minimised is no return from the background, so it
            // must not send a foreground notice.
            if (!minimised_) break;
            minimised_ = false;
            restartPacing_ = true;  // no burst of the frames missed while away
            if (trace_) trace_->note("foreground");
            if (app) app->applicationWillEnterForeground();
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            // Key releases go to another window once focus is lost, so held keys would otherwise
            // stay down.
            mapper_.releaseAll();
            if (touching_) {
                // Ends the touch now, since the button may be released outside the window. With
                // the flag cleared, a late button release is ignored. The position is a zero point
                // because this event carries none.
                touching_ = false;
                if (trace_) trace_->touch("cancelled", engine::Vec2());
                giveTouch(TOUCH_CANCELLED, engine::Vec2());
            }
            break;
        default:
            break;
    }
}

// Mouse positions are in window points, but the director expects drawable pixels. With a 960x540
// window and a 1920x1080 drawable, point 100,50 becomes pixel 200,100 before the director maps it
// to design coordinates. The window size must not be zero.
engine::Vec2 DesktopWindow::pointToDesign(int x, int y, engine::Size windowPoints,
                                          engine::Size drawablePixels) {
    engine::Vec2 pixel(float(x) * drawablePixels.width / windowPoints.width,
                       float(y) * drawablePixels.height / windowPoints.height);
    return Director::instance().frameToDesign(pixel);
}

void DesktopWindow::handleMouse(const SDL_Event& event) {
    int ww = 1, wh = 1;
    SDL_GetWindowSize(window_, &ww, &wh);
    // At least 1 each way, as pointToDesign divides by these.
    engine::Size points(float(std::max(ww, 1)), float(std::max(wh, 1)));
    engine::Size drawable = renderer_->outputSize();
    auto design = [&](int x, int y) { return pointToDesign(x, y, points, drawable); };
    // The left button acts as a single finger: touching_ is set from press to release, so moves
    // without a press and releases without a start are dropped.
    if (event.type == SDL_MOUSEBUTTONDOWN && event.button.button == SDL_BUTTON_LEFT && !touching_) {
        touching_ = true;
        engine::Vec2 at = design(event.button.x, event.button.y);
        if (trace_) trace_->touch("began", at);
        giveTouch(TOUCH_BEGAN, at);
    } else if (event.type == SDL_MOUSEMOTION && touching_) {
        engine::Vec2 at = design(event.motion.x, event.motion.y);
        if (trace_) trace_->touch("moved", at);
        giveTouch(TOUCH_MOVED, at);
    } else if (event.type == SDL_MOUSEBUTTONUP && event.button.button == SDL_BUTTON_LEFT &&
               touching_) {
        touching_ = false;
        engine::Vec2 at = design(event.button.x, event.button.y);
        if (trace_) trace_->touch("ended", at);
        giveTouch(TOUCH_ENDED, at);
    }
}

void DesktopWindow::giveTouch(TouchPhase phase, engine::Vec2 design) {
    // A sink replaces the dispatcher completely, so whoever sets one has to pass the touches on if
    // the scene is to receive them.
    if (touchSink_) {
        touchSink_(phase, design);
        return;
    }
    engine::TouchDispatcher& touches = Director::instance().touchDispatcher();
    switch (phase) {
        case TOUCH_BEGAN:
            touches.touchBegan(design);
            break;
        case TOUCH_MOVED:
            touches.touchMoved(design);
            break;
        case TOUCH_ENDED:
            touches.touchEnded(design);
            break;
        case TOUCH_CANCELLED:
            touches.touchCancelled(design);
            break;
    }
}
