#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/scene/Layer.h"
#include "host/desktop/settings/DesktopSettings.h"

union SDL_Event;
namespace engine {
class ColorLayer;
class TextLabel;
}  // namespace engine

// The desktop host's settings screen: volumes, fullscreen, window size and the
// bindings of every action, over whatever screen is showing. It covers the
// game and takes every touch. The mouse clicks an item; the keyboard (arrows,
// Enter or Space, Esc) and the gamepad (d-pad, A, B or Back) move a focus and
// use it. A binding cell, once chosen, takes the next key or button pressed;
// one that is refused says why on the status line. Every change goes out at
// once through `onChange`.
class SettingsScreen : public engine::Layer {
public:
    static constexpr int TOUCH_PRIORITY = -3000;  // above the host's dialogs
    static constexpr int Z_ORDER = 30000;
    static constexpr const char* NAME = "settings";

    using Change = std::function<void(const DesktopSettings& next, const std::string& what)>;
    // `onChange` gets each change (what: a short description for the trace),
    // `onClose` runs once when the screen goes (closed, or its scene replaced).
    static SettingsScreen* create(const DesktopSettings& current, Change onChange,
                                  std::function<void()> onClose);

    // A key press or gamepad button press for the screen; false when it is
    // not one the screen uses.
    bool handle(const SDL_Event& event);
    void close();

    // What the screen shows, for the trace and tests.
    const DesktopSettings& settings() const { return settings_; }
    const std::string& status() const;
    std::string focusName() const;
    bool isCapturing() const { return capturing_; }
    // The design rectangle of the item `name` (see focusName), or an empty one.
    engine::Rect itemRect(const std::string& name) const;

    // Runs with each new text of the status line (for the trace).
    void setOnStatus(std::function<void(const std::string&)> cb) { onStatus_ = std::move(cb); }

    bool onTouchBegan(engine::Touch* touch) override;
    void onKeyBack() override;
    void onExit() override;

private:
    enum Kind { MUSIC, SOUND, FULLSCREEN, WINDOW_SIZE, KEY, BUTTON, RESET, CLOSE };
    struct Item {
        Kind kind;
        engine::BindAction action;
        int slot;
        engine::Rect rect;
        engine::ColorLayer* back = nullptr;
        engine::TextLabel* text = nullptr;
    };

    SettingsScreen() = default;
    bool build(const DesktopSettings& current, Change onChange, std::function<void()> onClose);
    bool addItem(Kind kind, engine::BindAction action, int slot, engine::Rect rect);
    bool addText(const std::string& text, float size, engine::Vec2 at);
    void refresh();
    std::string itemText(const Item& item) const;
    std::string itemName(const Item& item) const;
    void move(engine::Vec2 direction);
    // Uses the focused item; `step` is -1 / +1 for left / right on values, 0 to activate.
    void use(int step);
    void capture(int scancode, int button);
    void change(const DesktopSettings& next, const std::string& what);
    void setStatus(const std::string& text, bool warning);

    DesktopSettings settings_;
    Change onChange_;
    std::function<void()> onClose_;
    std::function<void(const std::string&)> onStatus_;
    std::vector<Item> items_;
    std::size_t focus_ = 0;
    bool capturing_ = false;
    bool closed_ = false;
    engine::TextLabel* status_ = nullptr;
};
