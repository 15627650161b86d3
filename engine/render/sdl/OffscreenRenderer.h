#pragma once

#include "engine/render/sdl/SdlRenderer.h"

namespace engine {

// Draws with SDL's software renderer into a surface in memory: no display,
// no GPU. Used for screenshots, render targets, tests and the benchmark.
class OffscreenRenderer : public SdlRenderer {
public:
    OffscreenRenderer(int width, int height);
    ~OffscreenRenderer() override;

    void present() override {}
    SDL_Surface* readPixels() override;
    bool savePng(const std::string& path) override;

    // The pixels drawn so far (ARGB8888, first row at the top); null if the
    // surface could not be created.
    SDL_Surface* surface() const { return surface_; }

protected:
    SDL_Surface* directTarget() const override { return surface_; }

private:
    OffscreenRenderer(SDL_Surface* surface);
    SDL_Surface* surface_;
};

}  // namespace engine
