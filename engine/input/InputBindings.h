#pragma once

#include <span>

#include "engine/input/VirtualPad.h"

namespace engine {

// Host-level commands that are not game input.
enum HostCommand { HOST_NONE, HOST_BACK, HOST_TOGGLE_FULLSCREEN };

// One binding: a key (by scancode, so every keyboard layout works) or a
// gamepad button, and what it does. Exactly one of `pad` / `host` is used:
// `host` when it is not HOST_NONE. docs/controls.md shows this table.
struct KeyBinding {
    int scancode;  // an SDL_Scancode
    bool needsAlt;
    PadAction pad;
    HostCommand host;
};

struct ButtonBinding {
    int button;  // an SDL_GameControllerButton
    PadAction pad;
    HostCommand host;
};

// The tables are in InputBindings.cpp, where SDL's key and button numbers are
// known; this header stays free of SDL.
extern const std::span<const KeyBinding> KEY_BINDINGS;
// The left stick drives the direction as well (see VirtualPad::setStick).
extern const std::span<const ButtonBinding> GAMEPAD_BINDINGS;

}  // namespace engine
