#include "host/desktop/settings/SettingsController.h"

#include <SDL.h>

#include <cstdio>

#include "engine/audio/AudioEngine.h"
#include "engine/director/Director.h"
#include "engine/scene/ControlButton.h"
#include "engine/scene/NineSliceSprite.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TextLabel.h"
#include "host/desktop/DemoArt.h"
#include "host/desktop/DesktopWindow.h"
#include "host/desktop/InputTrace.h"
#include "host/desktop/settings/SettingsFile.h"
#include "host/desktop/settings/SettingsScreen.h"

namespace {

// The title screen's own start button is in the middle; ours sits in the top corner,
// clear of the fighters standing on the hill.
constexpr float TITLE_BUTTON_X = 850, TITLE_BUTTON_Y = 500;
constexpr float TITLE_BUTTON_W = 180, TITLE_BUTTON_H = 52;

engine::Node* runningScreen() {
    engine::Scene* scene = engine::Director::instance().getRunningScene();
    if (!scene || scene->getChildren().empty()) return nullptr;
    return scene->getChildren().front();
}

}  // namespace

SettingsController::SettingsController(std::string path, InputTrace* trace)
    : path_(std::move(path)), trace_(trace) {}

// Quietly: the trace may be gone by now.
SettingsController::~SettingsController() {
    if (!screen_) return;
    screen_->close();
    screen_->release();
}

const DesktopSettings& SettingsController::load() {
    std::string report;
    settings_ = SettingsFile::load(path_, report);
    if (!report.empty()) std::fprintf(stderr, "brawler: %s\n", report.c_str());
    return settings_;
}

void SettingsController::attach(DesktopWindow& window) {
    window_ = &window;
    applyInputAndSound();
    window.setEventFilter([this](const SDL_Event& event) { return filter(event); });
    window.setEachLoop([this] { eachLoop(); });
}

void SettingsController::applyInputAndSound() {
    engine::AudioEngine& audio = engine::AudioEngine::instance();
    audio.setBackgroundMusicVolume(float(settings_.musicVolume) / DesktopSettings::VOLUME_MAX);
    audio.setEffectsVolume(float(settings_.soundVolume) / DesktopSettings::VOLUME_MAX);
    if (window_) window_->setBindings(settings_.bindings);
}

bool SettingsController::filter(const SDL_Event& event) {
    bool key = event.type == SDL_KEYDOWN || event.type == SDL_KEYUP;
    bool button = event.type == SDL_CONTROLLERBUTTONDOWN || event.type == SDL_CONTROLLERBUTTONUP;
    if (!key && !button && event.type != SDL_TEXTINPUT) return false;
    bool capturing = screen_ && screen_->isCapturing();
    bool toggle = !capturing && ((event.type == SDL_KEYDOWN && !event.key.repeat &&
                                  event.key.keysym.scancode == SDL_SCANCODE_F10) ||
                                 (event.type == SDL_CONTROLLERBUTTONDOWN &&
                                  event.cbutton.button == SDL_CONTROLLER_BUTTON_START));
    if (toggle) {
        isOpen() ? close() : open();
        return true;
    }
    if (!screen_) return false;
    screen_->handle(event);
    dropClosedScreen();
    return true;  // nothing reaches the game while the screen shows
}

void SettingsController::open() {
    if (screen_) return;
    engine::Scene* scene = engine::Director::instance().getRunningScene();
    if (!scene) return;
    SettingsScreen* screen = SettingsScreen::create(
        settings_,
        [this](const DesktopSettings& next, const std::string& what) { changed(next, what); },
        [this] { screenClosed_ = true; });
    if (!screen) return;
    screen->setOnStatus([this](const std::string& text) {
        if (trace_) trace_->note("settings: %s", text.c_str());
    });
    if (window_) {
        window_->releaseInput();                         // nothing stays held under the screen
        settings_.fullscreen = window_->isFullscreen();  // F11 may have changed it
    }
    screen->retain();
    screen_ = screen;
    screenClosed_ = false;
    scene->addChild(screen, SettingsScreen::Z_ORDER);
    if (trace_) trace_->note("settings open");
}

void SettingsController::close() {
    if (!screen_) return;
    screen_->close();
    dropClosedScreen();
}

void SettingsController::dropClosedScreen() {
    if (!screen_ || !screenClosed_) return;
    screen_->release();
    screen_ = nullptr;
    screenClosed_ = false;
    if (trace_) trace_->note("settings closed");
}

void SettingsController::eachLoop() {
    dropClosedScreen();  // its scene was replaced
    addTitleButton();
}

void SettingsController::addTitleButton() {
    engine::Node* title = runningScreen();
    if (!title || title->getName() != "title" || title->getChildByName(TITLE_BUTTON)) return;
    DemoArt::install();
    auto* label = engine::TextLabel::create("Settings", "Arial", 24);
    auto* face = engine::NineSliceSprite::create(DemoArt::BUTTON);
    auto* button = label && face ? engine::ControlButton::create(label, face) : nullptr;
    if (!button) return;
    button->setName(TITLE_BUTTON);
    button->setPreferredSize(engine::Size(TITLE_BUTTON_W, TITLE_BUTTON_H));
    button->setPosition(TITLE_BUTTON_X, TITLE_BUTTON_Y);
    button->setOnTouchUpInside([this](engine::ControlButton*) { open(); });
    title->addChild(button);
    if (trace_) trace_->note("settings button");
}

void SettingsController::changed(const DesktopSettings& next, const std::string& what) {
    DesktopSettings before = settings_;
    settings_ = next;
    if (trace_) trace_->note("settings %s", what.c_str());
    applyInputAndSound();
    if (window_ && next.fullscreen != before.fullscreen) window_->setFullscreen(next.fullscreen);
    if (window_ &&
        (next.windowWidth != before.windowWidth || next.windowHeight != before.windowHeight))
        window_->setWindowSize(next.windowWidth, next.windowHeight);
    std::string why;
    if (SettingsFile::save(path_, settings_, why)) {
        lastSaveError_.clear();
        if (trace_) trace_->note("settings saved");
    } else if (why != lastSaveError_) {
        std::fprintf(stderr, "brawler: cannot keep the settings: %s\n", why.c_str());
        lastSaveError_ = why;
    }
}
