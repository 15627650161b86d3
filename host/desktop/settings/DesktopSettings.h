#pragma once

#include "engine/input/InputBindings.h"

// What the desktop host keeps between runs, apart from the game's profile:
// volumes, the window, and the key and gamepad bindings.
struct DesktopSettings {
    static constexpr int VOLUME_MAX = 100;
    static constexpr int VOLUME_STEP = 10;
    static constexpr int MIN_WIDTH = 320, MIN_HEIGHT = 180;
    static constexpr int MAX_WIDTH = 7680, MAX_HEIGHT = 4320;

    int musicVolume = VOLUME_MAX;  // 0..VOLUME_MAX
    int soundVolume = VOLUME_MAX;
    bool fullscreen = false;
    int windowWidth = 960, windowHeight = 540;
    engine::InputBindings bindings;

    bool operator==(const DesktopSettings&) const = default;
};
