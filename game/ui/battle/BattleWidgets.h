#pragma once

#include <functional>
#include <string>

#include "engine/base/Geometry.h"
#include "engine/scene/ControlButton.h"

namespace engine {
class Node;
}

// The button and mask every battle screen and panel is built from.
//
// Every button and mask has the control buttons' default priority: the
// dispatcher asks the newest of a priority first, so a panel's mask (made after
// the screen's buttons) covers them, and the panel's buttons (made after its
// mask) stay live above it.
class BattleWidgets {
public:
    static constexpr int SCREEN_BUTTON_PRIORITY = engine::ControlButton::DEFAULT_TOUCH_PRIORITY;

    using Handler = std::function<void(engine::ControlButton*)>;

    // A control button on a nine-slice background of `image`, its preferred
    // size the image's size, firing `handler` on touch-up-inside.
    static engine::ControlButton* button(const std::string& image, engine::Vec2 position,
                                         Handler handler, int priority = SCREEN_BUTTON_PRIORITY);
    // The full-screen button on "mask.png" that swallows every touch meant for
    // what lies below a modal panel; it has no handler.
    static engine::ControlButton* mask();
    // The engine's visible size (W, H).
    static engine::Size visible();
};
