#include "host/desktop/GlWindowRenderer.h"

#include <SDL.h>

#include "engine/base/Log.h"

void GlWindowRenderer::requestContext() {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
}

std::unique_ptr<GlWindowRenderer> GlWindowRenderer::create(SDL_Window* window) {
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context) {
        engine::log("desktop: cannot create an OpenGL ES 2.0 context: %s", SDL_GetError());
        return nullptr;
    }
    SDL_GL_SetSwapInterval(1);  // vsync only smooths presentation, as in the SDL backend
    std::unique_ptr<GlWindowRenderer> r(new GlWindowRenderer(window, context));
    if (!r->valid()) return nullptr;  // the programs said why
    return r;
}

GlWindowContext::~GlWindowContext() {
    SDL_GL_DeleteContext(context_);
}

GlWindowRenderer::GlWindowRenderer(SDL_Window* window, void* context)
    : GlWindowContext(context), GlRenderer(engine::Size(0, 0)), window_(window) {}

engine::Size GlWindowRenderer::outputSize() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return engine::Size(float(w), float(h));
}

void GlWindowRenderer::present() {
    SDL_GL_SwapWindow(window_);
}
