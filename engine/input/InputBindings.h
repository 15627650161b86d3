#pragma once

#include <array>
#include <string>

#include "engine/input/VirtualPad.h"

namespace engine {

// Host-level commands that are not game input.
enum HostCommand { HOST_NONE, HOST_BACK, HOST_TOGGLE_FULLSCREEN, HOST_SETTINGS };

// What a player can rebind: the pad's eight actions (in PadAction's order),
// then the back key.
enum BindAction {
    BIND_UP,
    BIND_DOWN,
    BIND_LEFT,
    BIND_RIGHT,
    BIND_ATTACK,
    BIND_SKILL1,
    BIND_SKILL2,
    BIND_SKILL3,
    BIND_BACK,
    BIND_ACTION_COUNT
};
static_assert(int(BIND_SKILL3) == int(PAD_SKILL3) && int(BIND_BACK) == int(PAD_ACTION_COUNT),
              "the pad's actions come first, in the same order");

// The keys (by scancode, so every keyboard layout works) and gamepad buttons
// of every BindAction: up to KEY_SLOTS keys and one button each. A key or
// button means one action at most; binding it a second time is refused. The
// host's own keys (F10 settings, F11 / Alt+Enter fullscreen, the gamepad's
// Start) are fixed and cannot be bound. docs/controls.md shows the defaults.
class InputBindings {
public:
    static constexpr int KEY_SLOTS = 2;
    static constexpr int NONE = -1;

    // The defaults: W A S D and the arrows, J K L I, Esc; d-pad, A B X Y, Back.
    InputBindings();

    int key(BindAction action, int slot) const { return keys_[action][slot]; }
    int button(BindAction action) const { return buttons_[action]; }
    // The action `scancode` / `button` is bound to, or BIND_ACTION_COUNT.
    BindAction actionOfKey(int scancode) const;
    BindAction actionOfButton(int button) const;

    // Binds `scancode` to one slot of `action`. False, with `why` set to a
    // sentence for the player, when the key is the host's own or already means
    // another slot or action; nothing changes then.
    bool bindKey(BindAction action, int slot, int scancode, std::string& why);
    bool bindButton(BindAction action, int button, std::string& why);
    void clearKey(BindAction action, int slot) { keys_[action][slot] = NONE; }
    void clearButton(BindAction action) { buttons_[action] = NONE; }

    bool operator==(const InputBindings&) const = default;

    // Host commands of fixed keys and buttons (HOST_NONE for any other).
    static HostCommand hostKey(int scancode, bool alt);
    static HostCommand hostButton(int button);

    // "attack": the name in settings files. "Attack": the name shown.
    static const char* actionName(BindAction action);
    static const char* actionLabel(BindAction action);
    static BindAction actionFromName(const std::string& name);
    // SDL's names ("Space", "Left Shift"; "a", "dpup"); NONE / "" when unknown.
    static std::string keyName(int scancode);
    static int keyFromName(const std::string& name);
    static std::string buttonName(int button);
    static int buttonFromName(const std::string& name);
    // What the player reads: "A", "D-pad up", "Back".
    static std::string buttonLabel(int button);

private:
    std::array<std::array<int, KEY_SLOTS>, BIND_ACTION_COUNT> keys_;
    std::array<int, BIND_ACTION_COUNT> buttons_;
};

}  // namespace engine
