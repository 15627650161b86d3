#include "host/desktop/DesktopWindow.h"

#include <algorithm>

#include <SDL.h>

#include "engine/actions/ActionManager.h"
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

using engine::Director;

DesktopWindow::DesktopWindow() = default;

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
        engine::log("desktop: cannot open a window: %s", SDL_GetError());
        return false;
    }
    if (settings.gl) {
        renderer_ = GlWindowRenderer::create(window_);
        if (!renderer_) return false;
    } else {
        auto sdl = std::make_unique<engine::WindowRenderer>(window_);
        if (!sdl->valid()) return false;
        renderer_ = std::move(sdl);
    }
    gate_ = std::make_unique<PresentGate>(*renderer_);
    updateFrameSize();
    DesktopTextInput::install();
    return true;
}

void DesktopWindow::activateRenderer() {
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

void DesktopWindow::toggleFullscreen() {
    bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    if (SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
        engine::log("desktop: cannot change fullscreen: %s", SDL_GetError());
    updateFrameSize();
    full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    traceFrameSize(full ? "fullscreen on" : "fullscreen off");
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
        if (due == 0) {
            uint64_t wait = pacer.ticksUntilNextSlot(SDL_GetPerformanceCounter());
            Uint32 ms = Uint32(wait * 1000 / frequency);
            if (ms > 1) SDL_Delay(ms - 1);  // wake a little early; the pacer decides
        }
    }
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
        case SDL_WINDOWEVENT:
            handleWindowEvent(event, app);
            return;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEMOTION:
            handleMouse(event);
            return;
        default:
            break;
    }
    if (DesktopTextInput::handle(event)) return;
    switch (mapper_.handle(event)) {
        case engine::HOST_BACK:
            if (trace_) trace_->note("back");
            Director::instance().dispatchKeyBack();
            break;
        case engine::HOST_TOGGLE_FULLSCREEN:
            toggleFullscreen();
            break;
        case engine::HOST_SETTINGS:  // PENDING: the settings screen
        case engine::HOST_NONE:
            break;
    }
}

void DesktopWindow::handleWindowEvent(const SDL_Event& event, engine::Application* app) {
    switch (event.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            updateFrameSize();
            traceFrameSize("size");
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
            if (minimised_) break;
            minimised_ = true;
            if (trace_) trace_->note("background");
            if (app) app->applicationDidEnterBackground();
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
            if (!minimised_) break;
            minimised_ = false;
            restartPacing_ = true;  // no burst of the frames missed while away
            if (trace_) trace_->note("foreground");
            if (app) app->applicationWillEnterForeground();
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            mapper_.releaseAll();
            if (touching_) {
                touching_ = false;
                if (trace_) trace_->touch("cancelled", engine::Vec2());
                giveTouch(TOUCH_CANCELLED, engine::Vec2());
            }
            break;
        default:
            break;
    }
}

engine::Vec2 DesktopWindow::pointToDesign(int x, int y, engine::Size windowPoints,
                                          engine::Size drawablePixels) {
    engine::Vec2 pixel(float(x) * drawablePixels.width / windowPoints.width,
                       float(y) * drawablePixels.height / windowPoints.height);
    return Director::instance().frameToDesign(pixel);
}

void DesktopWindow::handleMouse(const SDL_Event& event) {
    int ww = 1, wh = 1;
    SDL_GetWindowSize(window_, &ww, &wh);
    engine::Size points(float(std::max(ww, 1)), float(std::max(wh, 1)));
    engine::Size drawable = renderer_->outputSize();
    auto design = [&](int x, int y) { return pointToDesign(x, y, points, drawable); };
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
