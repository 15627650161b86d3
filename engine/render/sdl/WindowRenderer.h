#pragma once

#include "engine/render/sdl/SdlRenderer.h"

struct SDL_Window;

namespace engine {

// Draws into a window: SDL's accelerated renderer when there is one, its
// software renderer otherwise. Vsync only smooths presentation; game time is
// paced elsewhere. The output size is the drawable size in pixels, which is
// larger than the window size on HiDPI displays.
//
// With the software renderer the window's surface is plain memory that the
// window system shows as it is (not a texture of a second, GL renderer, which
// without a GPU would draw every pixel again); upright 1:1 quads and solid
// rectangles are then drawn straight into it, as OffscreenRenderer does.
class WindowRenderer : public SdlRenderer {
public:
    explicit WindowRenderer(SDL_Window* window);
    void present() override;
    bool accelerated() const { return accelerated_; }
    bool valid() const { return sdlRenderer() != nullptr; }

protected:
    SDL_Surface* directTarget() const override;

private:
    SDL_Window* window_;
    bool accelerated_ = false;
};

}  // namespace engine
