#pragma once

#include <SDL.h>

#include "engine/input/VirtualPad.h"

namespace engine {

// Host-level commands that are not game input.
enum HostCommand { HOST_NONE, HOST_BACK, HOST_TOGGLE_FULLSCREEN };

// One binding: a key (by scancode, so every keyboard layout works) or a
// gamepad button, and what it does. Exactly one of `pad` / `host` is used:
// `host` when it is not HOST_NONE. docs/controls.md shows this table.
struct KeyBinding {
    SDL_Scancode scancode;
    bool needsAlt;
    PadAction pad;
    HostCommand host;
};

struct ButtonBinding {
    SDL_GameControllerButton button;
    PadAction pad;
    HostCommand host;
};

inline constexpr KeyBinding KEY_BINDINGS[] = {
    {SDL_SCANCODE_W, false, PAD_UP, HOST_NONE},
    {SDL_SCANCODE_UP, false, PAD_UP, HOST_NONE},
    {SDL_SCANCODE_S, false, PAD_DOWN, HOST_NONE},
    {SDL_SCANCODE_DOWN, false, PAD_DOWN, HOST_NONE},
    {SDL_SCANCODE_A, false, PAD_LEFT, HOST_NONE},
    {SDL_SCANCODE_LEFT, false, PAD_LEFT, HOST_NONE},
    {SDL_SCANCODE_D, false, PAD_RIGHT, HOST_NONE},
    {SDL_SCANCODE_RIGHT, false, PAD_RIGHT, HOST_NONE},
    {SDL_SCANCODE_J, false, PAD_ATTACK, HOST_NONE},
    {SDL_SCANCODE_K, false, PAD_SKILL1, HOST_NONE},
    {SDL_SCANCODE_L, false, PAD_SKILL2, HOST_NONE},
    {SDL_SCANCODE_I, false, PAD_SKILL3, HOST_NONE},
    {SDL_SCANCODE_ESCAPE, false, PAD_ACTION_COUNT, HOST_BACK},
    {SDL_SCANCODE_F11, false, PAD_ACTION_COUNT, HOST_TOGGLE_FULLSCREEN},
    {SDL_SCANCODE_RETURN, true, PAD_ACTION_COUNT, HOST_TOGGLE_FULLSCREEN},
    {SDL_SCANCODE_KP_ENTER, true, PAD_ACTION_COUNT, HOST_TOGGLE_FULLSCREEN},
};

// The left stick drives the direction as well (see VirtualPad::setStick).
inline constexpr ButtonBinding GAMEPAD_BINDINGS[] = {
    {SDL_CONTROLLER_BUTTON_DPAD_UP, PAD_UP, HOST_NONE},
    {SDL_CONTROLLER_BUTTON_DPAD_DOWN, PAD_DOWN, HOST_NONE},
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, PAD_LEFT, HOST_NONE},
    {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, PAD_RIGHT, HOST_NONE},
    {SDL_CONTROLLER_BUTTON_A, PAD_ATTACK, HOST_NONE},
    {SDL_CONTROLLER_BUTTON_B, PAD_SKILL1, HOST_NONE},
    {SDL_CONTROLLER_BUTTON_X, PAD_SKILL2, HOST_NONE},
    {SDL_CONTROLLER_BUTTON_Y, PAD_SKILL3, HOST_NONE},
    {SDL_CONTROLLER_BUTTON_BACK, PAD_ACTION_COUNT, HOST_BACK},
};

}  // namespace engine
