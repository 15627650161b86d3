#pragma once

#include "engine/render/sdl/SdlRenderer.h"

struct SDL_Window;

namespace engine {

// Draws into a window: SDL's accelerated renderer when there is one, its
// software renderer otherwise. Vsync only smooths presentation; game time is
// paced elsewhere. The output size is the drawable size in pixels, which is
// larger than the window size on HiDPI displays.
class WindowRenderer : public SdlRenderer {
public:
    explicit WindowRenderer(SDL_Window* window);
    void present() override;
    bool accelerated() const { return accelerated_; }
    bool valid() const { return sdlRenderer() != nullptr; }

private:
    bool accelerated_ = false;
};

}  // namespace engine
