#pragma once

#include <functional>
#include <string>

#include "engine/scene/Layer.h"

namespace engine {
class ControlButton;
class TextLabel;
}  // namespace engine

// A full-screen modal panel of the desktop host's stand-in services (an
// advertisement, a purchase confirmation): it covers the game, swallows every
// touch outside its buttons, and has up to two buttons. While it shows, an
// optional countdown runs in game time and may change the message when it ends.
// The back key, and the dialog leaving the screen unanswered (its scene was
// replaced), count as a tap on the last button: "Close" or "Cancel".
class HostDialog : public engine::Layer {
public:
    // Below every game touch priority, so the game underneath gets nothing.
    static constexpr int TOUCH_PRIORITY = -1000;
    static constexpr int Z_ORDER = 20000;

    using Choice = std::function<void(int button)>;  // 0 = first button, 1 = second

    // title, message and one or two button captions ("" for none).
    static HostDialog* create(const std::string& title, const std::string& message,
                              const std::string& first, const std::string& second, Choice choice);

    // Runs `onEnd` once after `seconds`, updating the message every second with
    // `format` (one %d: whole seconds left).
    void startCountdown(float seconds, const std::string& format, std::function<void()> onEnd);
    void setMessage(const std::string& message);
    const std::string& getMessage() const;
    // As a tap on button `index` would (tests, keyboard).
    void choose(int index);
    engine::ControlButton* getButton(int index) const { return buttons_[index]; }

    bool onTouchBegan(engine::Touch* touch) override;
    void onKeyBack() override;
    void onExit() override;
    void update(float dt) override;

private:
    HostDialog() = default;
    bool build(const std::string& title, const std::string& message, const std::string& first,
               const std::string& second, Choice choice);
    engine::ControlButton* addButton(const std::string& caption, int index, float x);

    engine::TextLabel* message_ = nullptr;
    engine::ControlButton* buttons_[2] = {nullptr, nullptr};
    Choice choice_;
    int lastButton_ = 0;
    bool chosen_ = false;
    float countdownLeft_ = -1;
    std::string countdownFormat_;
    std::function<void()> onCountdownEnd_;
};
