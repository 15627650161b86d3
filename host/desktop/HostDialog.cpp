#include "host/desktop/HostDialog.h"

#include <cmath>
#include <cstdio>

#include "engine/base/Color.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/ControlButton.h"
#include "engine/scene/NineSliceSprite.h"
#include "engine/scene/TextLabel.h"
#include "host/desktop/DemoArt.h"

namespace {

constexpr float WIDTH = 960, HEIGHT = 540;
constexpr float PANEL_WIDTH = 560, PANEL_HEIGHT = 300;
const char* const FONT = "Arial";

}  // namespace

HostDialog* HostDialog::create(const std::string& title, const std::string& message,
                               const std::string& first, const std::string& second, Choice choice) {
    // Autoreleased only once build() has succeeded, so a failed dialog can be deleted directly.
    auto* dialog = new HostDialog();
    if (!dialog->init() || !dialog->build(title, message, first, second, std::move(choice))) {
        delete dialog;
        return nullptr;
    }
    dialog->autorelease();
    return dialog;
}

bool HostDialog::build(const std::string& title, const std::string& message,
                       const std::string& first, const std::string& second, Choice choice) {
    choice_ = std::move(choice);
    setName("host-dialog");
    DemoArt::install();
    auto* shade = engine::ColorLayer::create(engine::Color4B{0, 0, 0, 190});
    auto* panel =
        engine::ColorLayer::create(engine::Color4B{24, 34, 70, 255}, PANEL_WIDTH, PANEL_HEIGHT);
    auto* heading = engine::TextLabel::create(title, FONT, 30);
    message_ = engine::TextLabel::create(message, FONT, 22, engine::Size(PANEL_WIDTH - 60, 120),
                                         engine::TextHAlign::Center, engine::TextVAlign::Center);
    if (!shade || !panel || !heading || !message_) return false;
    addChild(shade);
    panel->setPosition((WIDTH - PANEL_WIDTH) / 2, (HEIGHT - PANEL_HEIGHT) / 2);
    addChild(panel);
    heading->setPosition(WIDTH / 2, HEIGHT / 2 + 110);
    addChild(heading);
    message_->setPosition(WIDTH / 2, HEIGHT / 2 + 20);
    addChild(message_);
    bool two = !second.empty();
    if (!first.empty() && !addButton(first, 0, two ? WIDTH / 2 - 120 : WIDTH / 2)) return false;
    if (two && !addButton(second, 1, WIDTH / 2 + 120)) return false;
    lastButton_ = two ? 1 : 0;
    setKeypadEnabled(true);
    setTouchPriority(TOUCH_PRIORITY);
    setSwallowsTouches(true);
    setTouchEnabled(true);
    return true;
}

engine::ControlButton* HostDialog::addButton(const std::string& caption, int index, float x) {
    auto* label = engine::TextLabel::create(caption, FONT, 24);
    auto* background = engine::NineSliceSprite::create(DemoArt::BUTTON);
    if (!label || !background) return nullptr;
    auto* button = engine::ControlButton::create(label, background);
    if (!button) return nullptr;
    button->setPreferredSize(engine::Size(200, 56));
    button->setPosition(x, HEIGHT / 2 - 90);
    // One step ahead of the dialog, which claims every touch and would otherwise swallow taps
    // meant for the button.
    button->setTouchPriority(TOUCH_PRIORITY - 1);
    button->setOnTouchUpInside([this, index](engine::ControlButton*) { choose(index); });
    addChild(button);
    buttons_[index] = button;
    return button;
}

void HostDialog::startCountdown(float seconds, const std::string& format,
                                std::function<void()> onEnd) {
    countdownLeft_ = seconds;
    countdownFormat_ = format;
    onCountdownEnd_ = std::move(onEnd);
    // Shows the first count at once instead of on the next frame.
    update(0);
    scheduleUpdate();
}

void HostDialog::update(float dt) {
    if (countdownLeft_ < 0) return;
    countdownLeft_ -= dt;
    if (countdownLeft_ <= 0) {
        // Idle again before the callback runs, so a later update() returns at the top.
        countdownLeft_ = -1;
        unscheduleUpdate();
        if (onCountdownEnd_) onCountdownEnd_();
        return;
    }
    char text[160];
    // Rounds up: 4.2 seconds left reads 5 and 0.3 reads 1, so 0 is never shown.
    std::snprintf(text, sizeof text, countdownFormat_.c_str(),
                  static_cast<int>(std::ceil(countdownLeft_)));
    setMessage(text);
}

void HostDialog::setMessage(const std::string& message) {
    message_->setString(message);
}

const std::string& HostDialog::getMessage() const {
    return message_->getString();
}

void HostDialog::choose(int index) {
    if (chosen_ || index < 0 || index > 1 || !buttons_[index]) return;
    // Set before the handler runs, because the handler or the removal below may lead to onExit(),
    // which would answer again.
    chosen_ = true;
    // Keep this dialog alive through the handler, which may remove it.
    retain();
    if (choice_) choice_(index);
    removeFromParent();
    release();
}

bool HostDialog::onTouchBegan(engine::Touch*) {
    return true;
}

void HostDialog::onKeyBack() {
    choose(lastButton_);
}

// Calls the handler directly, since choose() would try to remove a node that is already leaving.
void HostDialog::onExit() {
    if (!chosen_) {
        chosen_ = true;
        if (choice_) choice_(lastButton_);
    }
    engine::Layer::onExit();
}
