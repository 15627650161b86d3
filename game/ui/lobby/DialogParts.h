#pragma once

#include <functional>
#include <string>

#include "engine/base/Geometry.h"

namespace engine {
class ControlButton;
class DigitLabel;
class Node;
}  // namespace engine

// Pieces the lobby dialogs share: the full-screen blocking mask, buttons on
// their own image, and the digit labels.
class DialogParts {
public:
    static constexpr int TOUCH_PRIORITY = -20;
    using Action = std::function<void()>;

    // A full-screen button on "mask.png" that takes every touch reaching its
    // priority; `onTap` (may be empty) runs on a release inside it.
    static engine::ControlButton* addMask(engine::Node* parent, int priority, Action onTap);
    // A button sized to its image.
    static engine::ControlButton* addButton(engine::Node* parent, const std::string& image,
                                            engine::Vec2 position, int priority, Action onTap);
    // Digits of "shuzi.png" (22 x 40 cells from '/').
    static engine::DigitLabel* digits(const std::string& text);
};
