#include "engine/input/InputBindings.h"

#include <SDL.h>

#include <cstring>

namespace engine {
namespace {

struct Default {
    BindAction action;
    const char* name;
    const char* label;
    int keys[InputBindings::KEY_SLOTS];
    int button;
};

constexpr int NONE = InputBindings::NONE;

constexpr Default DEFAULTS[BIND_ACTION_COUNT] = {
    {BIND_UP, "up", "Move up", {SDL_SCANCODE_W, SDL_SCANCODE_UP}, SDL_CONTROLLER_BUTTON_DPAD_UP},
    {BIND_DOWN,
     "down",
     "Move down",
     {SDL_SCANCODE_S, SDL_SCANCODE_DOWN},
     SDL_CONTROLLER_BUTTON_DPAD_DOWN},
    {BIND_LEFT,
     "left",
     "Move left",
     {SDL_SCANCODE_A, SDL_SCANCODE_LEFT},
     SDL_CONTROLLER_BUTTON_DPAD_LEFT},
    {BIND_RIGHT,
     "right",
     "Move right",
     {SDL_SCANCODE_D, SDL_SCANCODE_RIGHT},
     SDL_CONTROLLER_BUTTON_DPAD_RIGHT},
    {BIND_ATTACK, "attack", "Attack", {SDL_SCANCODE_J, NONE}, SDL_CONTROLLER_BUTTON_A},
    {BIND_SKILL1, "skill1", "Skill 1", {SDL_SCANCODE_K, NONE}, SDL_CONTROLLER_BUTTON_B},
    {BIND_SKILL2, "skill2", "Skill 2", {SDL_SCANCODE_L, NONE}, SDL_CONTROLLER_BUTTON_X},
    {BIND_SKILL3, "skill3", "Skill 3", {SDL_SCANCODE_I, NONE}, SDL_CONTROLLER_BUTTON_Y},
    {BIND_BACK, "back", "Back", {SDL_SCANCODE_ESCAPE, NONE}, SDL_CONTROLLER_BUTTON_BACK},
};

struct HostKey {
    int scancode;
    bool needsAlt;
    HostCommand command;
};

constexpr HostKey HOST_KEYS[] = {
    {SDL_SCANCODE_F10, false, HOST_SETTINGS},
    {SDL_SCANCODE_F11, false, HOST_TOGGLE_FULLSCREEN},
    {SDL_SCANCODE_RETURN, true, HOST_TOGGLE_FULLSCREEN},
    {SDL_SCANCODE_KP_ENTER, true, HOST_TOGGLE_FULLSCREEN},
};

struct ButtonLabel {
    int button;
    const char* label;
};

constexpr ButtonLabel BUTTON_LABELS[] = {
    {SDL_CONTROLLER_BUTTON_A, "A"},
    {SDL_CONTROLLER_BUTTON_B, "B"},
    {SDL_CONTROLLER_BUTTON_X, "X"},
    {SDL_CONTROLLER_BUTTON_Y, "Y"},
    {SDL_CONTROLLER_BUTTON_BACK, "Back"},
    {SDL_CONTROLLER_BUTTON_GUIDE, "Guide"},
    {SDL_CONTROLLER_BUTTON_START, "Start"},
    {SDL_CONTROLLER_BUTTON_LEFTSTICK, "Left stick"},
    {SDL_CONTROLLER_BUTTON_RIGHTSTICK, "Right stick"},
    {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, "Left shoulder"},
    {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, "Right shoulder"},
    {SDL_CONTROLLER_BUTTON_DPAD_UP, "D-pad up"},
    {SDL_CONTROLLER_BUTTON_DPAD_DOWN, "D-pad down"},
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, "D-pad left"},
    {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, "D-pad right"},
};

bool validKey(int scancode) {
    return scancode > SDL_SCANCODE_UNKNOWN && scancode < SDL_NUM_SCANCODES;
}

bool validButton(int button) {
    return button > SDL_CONTROLLER_BUTTON_INVALID && button < SDL_CONTROLLER_BUTTON_MAX;
}

}  // namespace

InputBindings::InputBindings() {
    for (const Default& d : DEFAULTS) {
        for (int slot = 0; slot < KEY_SLOTS; ++slot) keys_[d.action][slot] = d.keys[slot];
        buttons_[d.action] = d.button;
    }
}

BindAction InputBindings::actionOfKey(int scancode) const {
    if (scancode == NONE) return BIND_ACTION_COUNT;
    for (int a = 0; a < BIND_ACTION_COUNT; ++a)
        for (int k : keys_[a])
            if (k == scancode) return BindAction(a);
    return BIND_ACTION_COUNT;
}

BindAction InputBindings::actionOfButton(int button) const {
    if (button == NONE) return BIND_ACTION_COUNT;
    for (int a = 0; a < BIND_ACTION_COUNT; ++a)
        if (buttons_[a] == button) return BindAction(a);
    return BIND_ACTION_COUNT;
}

bool InputBindings::bindKey(BindAction action, int slot, int scancode, std::string& why) {
    if (action >= BIND_ACTION_COUNT || slot < 0 || slot >= KEY_SLOTS || !validKey(scancode)) {
        why = "That key cannot be bound.";
        return false;
    }
    const std::string name = keyName(scancode);
    if (hostKey(scancode, false) != HOST_NONE) {
        why = name + " is kept for the window (settings, fullscreen).";
        return false;
    }
    if (keys_[action][slot] == scancode) return true;
    BindAction other = actionOfKey(scancode);
    if (other != BIND_ACTION_COUNT) {
        why = name + " is already bound to " + actionLabel(other) + ".";
        return false;
    }
    keys_[action][slot] = scancode;
    return true;
}

bool InputBindings::bindButton(BindAction action, int button, std::string& why) {
    if (action >= BIND_ACTION_COUNT || !validButton(button)) {
        why = "That button cannot be bound.";
        return false;
    }
    const std::string name = "Button " + buttonLabel(button);
    if (hostButton(button) != HOST_NONE) {
        why = name + " is kept for the settings.";
        return false;
    }
    if (buttons_[action] == button) return true;
    BindAction other = actionOfButton(button);
    if (other != BIND_ACTION_COUNT) {
        why = name + " is already bound to " + actionLabel(other) + ".";
        return false;
    }
    buttons_[action] = button;
    return true;
}

HostCommand InputBindings::hostKey(int scancode, bool alt) {
    for (const HostKey& h : HOST_KEYS)
        if (h.scancode == scancode && (alt || !h.needsAlt)) return h.command;
    return HOST_NONE;
}

HostCommand InputBindings::hostButton(int button) {
    return button == SDL_CONTROLLER_BUTTON_START ? HOST_SETTINGS : HOST_NONE;
}

const char* InputBindings::actionName(BindAction action) {
    return action < BIND_ACTION_COUNT ? DEFAULTS[action].name : "";
}

const char* InputBindings::actionLabel(BindAction action) {
    return action < BIND_ACTION_COUNT ? DEFAULTS[action].label : "";
}

BindAction InputBindings::actionFromName(const std::string& name) {
    for (const Default& d : DEFAULTS)
        if (name == d.name) return d.action;
    return BIND_ACTION_COUNT;
}

std::string InputBindings::keyName(int scancode) {
    if (!validKey(scancode)) return "";
    return SDL_GetScancodeName(SDL_Scancode(scancode));
}

int InputBindings::keyFromName(const std::string& name) {
    if (name.empty()) return NONE;
    SDL_Scancode code = SDL_GetScancodeFromName(name.c_str());
    return code == SDL_SCANCODE_UNKNOWN ? NONE : int(code);
}

std::string InputBindings::buttonName(int button) {
    if (!validButton(button)) return "";
    const char* name = SDL_GameControllerGetStringForButton(SDL_GameControllerButton(button));
    return name ? name : "";
}

std::string InputBindings::buttonLabel(int button) {
    for (const ButtonLabel& b : BUTTON_LABELS)
        if (b.button == button) return b.label;
    return buttonName(button);
}

int InputBindings::buttonFromName(const std::string& name) {
    if (name.empty()) return NONE;
    SDL_GameControllerButton b = SDL_GameControllerGetButtonFromString(name.c_str());
    return validButton(b) ? int(b) : NONE;
}

}  // namespace engine
