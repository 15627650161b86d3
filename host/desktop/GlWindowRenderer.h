#pragma once

#include <memory>

#include "engine/render/gl/GlRenderer.h"

struct SDL_Window;

// The GLES 2.0 renderer in a desktop window: an SDL window with an OpenGL ES
// 2.0 context, so that the phone's drawing path can be played and looked at
// on the desktop. The output follows the window's drawable size.
//
// The context is a base made before the renderer's, so that it outlives the
// renderer's clean-up of its GL objects.
struct GlWindowContext {
    explicit GlWindowContext(void* context) : context_(context) {}
    ~GlWindowContext();
    void* context_;
};

class GlWindowRenderer : private GlWindowContext, public engine::GlRenderer {
public:
    // Creates the context on `window` (made with SDL_WINDOW_OPENGL, after
    // requestContext()) and the renderer in it; null, said in one line, on failure.
    static std::unique_ptr<GlWindowRenderer> create(SDL_Window* window);
    // The context attributes a window must be created with.
    static void requestContext();

    engine::Size outputSize() const override;
    void present() override;

private:
    GlWindowRenderer(SDL_Window* window, void* context);
    SDL_Window* window_;
};
