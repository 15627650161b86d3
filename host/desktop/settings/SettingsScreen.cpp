#include "host/desktop/settings/SettingsScreen.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/base/Color.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/TextLabel.h"

using engine::BindAction;
using engine::InputBindings;

namespace {

const char* const FONT = "Arial";
constexpr float WIDTH = 960;

// The left column: the values, then the two commands.
constexpr float LEFT_X = 40, LEFT_W = 360, LEFT_H = 44;
constexpr float VALUE_Y[] = {420, 366, 312, 258};
constexpr float RESET_Y = 150, CLOSE_Y = 90;
// The binding table: one row per action, a cell per key slot and the button.
constexpr float TABLE_X = 440, ACTION_W = 140, CELL_W = 110, CELL_GAP = 6;
constexpr float TABLE_TOP = 416, ROW_STEP = 36, ROW_H = 32, HEADER_Y = 462;

const engine::Color4B SHADE{0, 0, 0, 215};
const engine::Color4B PANEL{20, 28, 60, 255};
const engine::Color3B ITEM{44, 58, 110};
const engine::Color3B FOCUSED{72, 104, 196};
const engine::Color3B CAPTURING{190, 130, 30};
const engine::Color3B WARNING{255, 214, 96};

struct WindowSize {
    int width, height;
};
constexpr WindowSize WINDOW_SIZES[] = {{960, 540}, {1280, 720}, {1600, 900}, {1920, 1080}};
constexpr int WINDOW_SIZE_COUNT = int(sizeof WINDOW_SIZES / sizeof WINDOW_SIZES[0]);

float cellX(int column) {
    return TABLE_X + ACTION_W + CELL_GAP + column * (CELL_W + CELL_GAP);
}

std::string orDash(const std::string& name) {
    return name.empty() ? "-" : name;
}

}  // namespace

SettingsScreen* SettingsScreen::create(const DesktopSettings& current, Change onChange,
                                       std::function<void()> onClose) {
    auto* screen = new SettingsScreen();
    if (!screen->init() || !screen->build(current, std::move(onChange), std::move(onClose))) {
        delete screen;
        return nullptr;
    }
    screen->autorelease();
    return screen;
}

bool SettingsScreen::build(const DesktopSettings& current, Change onChange,
                           std::function<void()> onClose) {
    setName(NAME);
    settings_ = current;
    onChange_ = std::move(onChange);
    onClose_ = std::move(onClose);
    auto* shade = engine::ColorLayer::create(SHADE);
    auto* panel = engine::ColorLayer::create(PANEL, WIDTH - 40, 500);
    if (!shade || !panel) return false;
    addChild(shade);
    panel->setPosition(20, 20);
    addChild(panel);
    if (!addText("Settings", 32, {WIDTH / 2, 505})) return false;
    const Kind VALUES[] = {MUSIC, SOUND, FULLSCREEN, WINDOW_SIZE};
    for (int i = 0; i < 4; ++i)
        if (!addItem(VALUES[i], engine::BIND_ACTION_COUNT, 0, {LEFT_X, VALUE_Y[i], LEFT_W, LEFT_H}))
            return false;
    if (!addItem(RESET, engine::BIND_ACTION_COUNT, 0, {LEFT_X, RESET_Y, LEFT_W, LEFT_H}) ||
        !addItem(CLOSE, engine::BIND_ACTION_COUNT, 0, {LEFT_X, CLOSE_Y, LEFT_W, LEFT_H}))
        return false;
    const char* HEADERS[] = {"Key 1", "Key 2", "Gamepad"};
    if (!addText("Action", 20, {TABLE_X + ACTION_W / 2, HEADER_Y})) return false;
    for (int c = 0; c < 3; ++c)
        if (!addText(HEADERS[c], 20, {cellX(c) + CELL_W / 2, HEADER_Y})) return false;
    for (int a = 0; a < engine::BIND_ACTION_COUNT; ++a) {
        float y = TABLE_TOP - a * ROW_STEP;
        if (!addText(InputBindings::actionLabel(BindAction(a)), 20,
                     {TABLE_X + ACTION_W / 2, y + ROW_H / 2}))
            return false;
        for (int slot = 0; slot < InputBindings::KEY_SLOTS; ++slot)
            if (!addItem(KEY, BindAction(a), slot, {cellX(slot), y, CELL_W, ROW_H})) return false;
        if (!addItem(BUTTON, BindAction(a), 0, {cellX(2), y, CELL_W, ROW_H})) return false;
    }
    status_ = engine::TextLabel::create("", FONT, 20, engine::Size(WIDTH - 80, 30),
                                        engine::TextHAlign::Center, engine::TextVAlign::Center);
    if (!status_) return false;
    status_->setPosition(WIDTH / 2, 45);
    addChild(status_);
    setStatus("Arrows or d-pad: choose. Enter, Space or A: change. Esc or B: close.", false);
    refresh();
    setKeypadEnabled(true);
    setTouchPriority(TOUCH_PRIORITY);
    setSwallowsTouches(true);
    setTouchEnabled(true);
    return true;
}

bool SettingsScreen::addText(const std::string& text, float size, engine::Vec2 at) {
    auto* label = engine::TextLabel::create(text, FONT, size);
    if (!label) return false;
    label->setPosition(at.x, at.y);
    addChild(label);
    return true;
}

bool SettingsScreen::addItem(Kind kind, BindAction action, int slot, engine::Rect rect) {
    Item item{kind, action, slot, rect};
    item.back = engine::ColorLayer::create(engine::Color4B{255, 255, 255, 255}, rect.size.width,
                                           rect.size.height);
    item.text = engine::TextLabel::create("", FONT, kind == KEY || kind == BUTTON ? 18 : 22);
    if (!item.back || !item.text) return false;
    item.back->setPosition(rect.origin.x, rect.origin.y);
    addChild(item.back);
    item.text->setPosition(rect.midX(), rect.midY());
    addChild(item.text);
    items_.push_back(item);
    return true;
}

std::string SettingsScreen::itemText(const Item& item) const {
    const DesktopSettings& s = settings_;
    switch (item.kind) {
        case MUSIC:
            return "Music volume   < " + std::to_string(s.musicVolume) + " % >";
        case SOUND:
            return "Sound volume   < " + std::to_string(s.soundVolume) + " % >";
        case FULLSCREEN:
            return std::string("Desktop fullscreen   ") + (s.fullscreen ? "On" : "Off");
        case WINDOW_SIZE:
            return "Window size   < " + std::to_string(s.windowWidth) + " x " +
                   std::to_string(s.windowHeight) + " >";
        case KEY:
            return orDash(InputBindings::keyName(s.bindings.key(item.action, item.slot)));
        case BUTTON:
            return orDash(InputBindings::buttonLabel(s.bindings.button(item.action)));
        case RESET:
            return "Reset to defaults";
        case CLOSE:
            return "Close";
    }
    return "";
}

std::string SettingsScreen::itemName(const Item& item) const {
    static const char* const NAMES[] = {"music", "sound", "fullscreen", "window size",
                                        "",      "",      "reset",      "close"};
    if (item.kind == KEY)
        return std::string(InputBindings::actionName(item.action)) + " key" +
               std::to_string(item.slot + 1);
    if (item.kind == BUTTON) return std::string(InputBindings::actionName(item.action)) + " pad";
    return NAMES[item.kind];
}

std::string SettingsScreen::focusName() const {
    return itemName(items_[focus_]);
}

engine::Rect SettingsScreen::itemRect(const std::string& name) const {
    for (const Item& item : items_)
        if (itemName(item) == name) return item.rect;
    return engine::Rect();
}

const std::string& SettingsScreen::status() const {
    return status_->getString();
}

void SettingsScreen::refresh() {
    for (std::size_t i = 0; i < items_.size(); ++i) {
        Item& item = items_[i];
        item.text->setString(itemText(item));
        item.back->setColor(i != focus_ ? ITEM : capturing_ ? CAPTURING : FOCUSED);
    }
}

void SettingsScreen::setStatus(const std::string& text, bool warning) {
    status_->setString(text);
    if (onStatus_) onStatus_(text);
    status_->setColor(warning ? WARNING : engine::Color3B::white());
}

namespace {

// What a key or a gamepad button asks of the screen.
enum class Command { NONE, UP, DOWN, LEFT, RIGHT, NEXT, USE, CLOSE };

Command commandOfKey(SDL_Scancode code) {
    switch (code) {
        case SDL_SCANCODE_UP:
            return Command::UP;
        case SDL_SCANCODE_DOWN:
            return Command::DOWN;
        case SDL_SCANCODE_LEFT:
            return Command::LEFT;
        case SDL_SCANCODE_RIGHT:
            return Command::RIGHT;
        case SDL_SCANCODE_TAB:
            return Command::NEXT;
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_KP_ENTER:
        case SDL_SCANCODE_SPACE:
            return Command::USE;
        case SDL_SCANCODE_ESCAPE:
            return Command::CLOSE;
        default:
            return Command::NONE;
    }
}

Command commandOfButton(int button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return Command::UP;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return Command::DOWN;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return Command::LEFT;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return Command::RIGHT;
        case SDL_CONTROLLER_BUTTON_A:
            return Command::USE;
        case SDL_CONTROLLER_BUTTON_B:
        case SDL_CONTROLLER_BUTTON_BACK:
            return Command::CLOSE;
        default:
            return Command::NONE;
    }
}

}  // namespace

bool SettingsScreen::handle(const SDL_Event& event) {
    if (closed_) return false;
    const Item& focused = items_[focus_];
    Command command = Command::NONE;
    if (event.type == SDL_KEYDOWN) {
        if (event.key.repeat) return true;
        SDL_Scancode code = event.key.keysym.scancode;
        if (capturing_) {
            capture(focused.kind == KEY ? int(code) : InputBindings::NONE, InputBindings::NONE);
            return true;
        }
        command = commandOfKey(code);
    } else if (event.type == SDL_CONTROLLERBUTTONDOWN) {
        int button = event.cbutton.button;
        if (capturing_) {
            capture(InputBindings::NONE, focused.kind == BUTTON ? button : InputBindings::NONE);
            return true;
        }
        command = commandOfButton(button);
    }
    const bool value =
        focused.kind == MUSIC || focused.kind == SOUND || focused.kind == WINDOW_SIZE;
    switch (command) {
        case Command::NONE:
            return false;
        case Command::UP:
            move({0, 1});
            break;
        case Command::DOWN:
            move({0, -1});
            break;
        case Command::LEFT:
            value ? use(-1) : move({-1, 0});
            break;
        case Command::RIGHT:
            value ? use(1) : move({1, 0});
            break;
        case Command::NEXT:
            focus_ = (focus_ + 1) % items_.size();
            refresh();
            break;
        case Command::USE:
            use(0);
            break;
        case Command::CLOSE:
            close();  // the caller holds this screen
            break;
    }
    return true;
}

// The nearest item whose centre lies that way, a sideways step counting double.
void SettingsScreen::move(engine::Vec2 direction) {
    const engine::Rect& from = items_[focus_].rect;
    float best = std::numeric_limits<float>::max();
    std::size_t chosen = focus_;
    for (std::size_t i = 0; i < items_.size(); ++i) {
        const engine::Rect& to = items_[i].rect;
        float dx = to.midX() - from.midX(), dy = to.midY() - from.midY();
        float along = dx * direction.x + dy * direction.y;
        if (i == focus_ || along <= 1) continue;
        float across = std::fabs(dx * direction.y - dy * direction.x);
        float score = along + 2 * across;
        if (score < best) {
            best = score;
            chosen = i;
        }
    }
    focus_ = chosen;
    refresh();
}

void SettingsScreen::use(int step) {
    const Item& item = items_[focus_];
    DesktopSettings next = settings_;
    auto volume = [&](int& v) {
        constexpr int MAX = DesktopSettings::VOLUME_MAX, STEP = DesktopSettings::VOLUME_STEP;
        v = step == 0 ? (v >= MAX ? 0 : std::min(MAX, v + STEP))
                      : std::max(0, std::min(MAX, v + step * STEP));
    };
    switch (item.kind) {
        case MUSIC:
            volume(next.musicVolume);
            return change(next, "music " + std::to_string(next.musicVolume));
        case SOUND:
            volume(next.soundVolume);
            return change(next, "sound " + std::to_string(next.soundVolume));
        case FULLSCREEN:
            next.fullscreen = !next.fullscreen;
            return change(next, next.fullscreen ? "fullscreen on" : "fullscreen off");
        case WINDOW_SIZE: {
            int at = -1;
            for (int i = 0; i < WINDOW_SIZE_COUNT; ++i)
                if (WINDOW_SIZES[i].width == next.windowWidth &&
                    WINDOW_SIZES[i].height == next.windowHeight)
                    at = i;
            if (at < 0) at = step < 0 ? 0 : WINDOW_SIZE_COUNT - 1;
            at = (at + (step < 0 ? WINDOW_SIZE_COUNT - 1 : 1)) % WINDOW_SIZE_COUNT;
            next.windowWidth = WINDOW_SIZES[at].width;
            next.windowHeight = WINDOW_SIZES[at].height;
            return change(next, "window " + std::to_string(next.windowWidth) + "x" +
                                    std::to_string(next.windowHeight));
        }
        case KEY:
        case BUTTON:
            capturing_ = true;
            setStatus(std::string("Press the new ") +
                          (item.kind == KEY ? "key" : "gamepad button") + " for " +
                          InputBindings::actionLabel(item.action) + ". A click cancels.",
                      false);
            refresh();
            return;
        case RESET:
            setStatus("Every setting is back to its default.", false);
            return change(DesktopSettings{}, "reset");
        case CLOSE:
            return close();
    }
}

void SettingsScreen::capture(int scancode, int button) {
    const Item& item = items_[focus_];
    capturing_ = false;
    if (scancode == InputBindings::NONE && button == InputBindings::NONE) {
        setStatus("Not changed.", false);
        refresh();
        return;
    }
    DesktopSettings next = settings_;
    std::string why;
    bool bound = item.kind == KEY ? next.bindings.bindKey(item.action, item.slot, scancode, why)
                                  : next.bindings.bindButton(item.action, button, why);
    if (!bound) {
        setStatus(why, true);
        refresh();
        return;
    }
    std::string name =
        item.kind == KEY ? InputBindings::keyName(scancode) : InputBindings::buttonName(button);
    setStatus(std::string(InputBindings::actionLabel(item.action)) + ": " +
                  (item.kind == KEY ? name : InputBindings::buttonLabel(button)),
              false);
    change(next, "bind " + itemName(item) + " " + name);
}

void SettingsScreen::change(const DesktopSettings& next, const std::string& what) {
    settings_ = next;
    refresh();
    if (onChange_) onChange_(settings_, what);
}

bool SettingsScreen::onTouchBegan(engine::Touch* touch) {
    if (closed_) return true;
    engine::Vec2 at = convertTouchToNodeSpace(touch);
    if (capturing_) {
        capture(InputBindings::NONE, InputBindings::NONE);
        return true;
    }
    for (std::size_t i = 0; i < items_.size(); ++i) {
        const Item& item = items_[i];
        if (!item.rect.containsPoint(at)) continue;
        focus_ = i;
        bool value = item.kind == MUSIC || item.kind == SOUND || item.kind == WINDOW_SIZE;
        retain();  // "Close" lets go of this screen
        use(value ? (at.x < item.rect.midX() ? -1 : 1) : 0);
        release();
        break;
    }
    return true;
}

void SettingsScreen::onKeyBack() {
    close();
}

void SettingsScreen::close() {
    if (closed_) return;
    retain();  // through the handler, which may let go of this screen
    removeFromParent();
    release();
}

void SettingsScreen::onExit() {
    bool first = !closed_;
    closed_ = true;
    engine::Layer::onExit();
    if (first && onClose_) onClose_();
}
