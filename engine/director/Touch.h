#pragma once

#include "engine/base/Geometry.h"

namespace engine {

// The single touch, in design coordinates (y up).
struct Touch {
    Vec2 location;          // now
    Vec2 previousLocation;  // at the previous event of this touch
    Vec2 startLocation;     // at touch began
};

}  // namespace engine
