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
// Touch order: the dispatcher serves equal priorities in order of
// registration, so a panel's mask (registered after the screen's buttons)
// needs a lower number than they have, and the panel's own buttons a lower
// one still, to be served before the mask that covers them.
class BattleWidgets {
public:
    static constexpr int SCREEN_BUTTON_PRIORITY = engine::ControlButton::DEFAULT_TOUCH_PRIORITY;
    static constexpr int MASK_PRIORITY = SCREEN_BUTTON_PRIORITY - 1;
    static constexpr int PANEL_BUTTON_PRIORITY = MASK_PRIORITY - 1;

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
