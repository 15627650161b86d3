#include "host/desktop/EglOffscreenContext.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <cstdio>

namespace {
EGLDisplay openDisplay() {
    auto getPlatformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
        eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (getPlatformDisplay) {
        EGLDisplay d =
            getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        if (d != EGL_NO_DISPLAY && eglInitialize(d, nullptr, nullptr)) return d;
    }
    EGLDisplay d = eglGetDisplay(EGL_DEFAULT_DISPLAY);
    if (d != EGL_NO_DISPLAY && eglInitialize(d, nullptr, nullptr)) return d;
    return EGL_NO_DISPLAY;
}

std::string failed(const char* what) {
    char line[96];
    std::snprintf(line, sizeof line, "%s failed (EGL error 0x%x)", what, eglGetError());
    return line;
}
}  // namespace

std::unique_ptr<EglOffscreenContext> EglOffscreenContext::create(int width, int height,
                                                                 std::string& why) {
    std::unique_ptr<EglOffscreenContext> c(new EglOffscreenContext());
    c->width_ = width;
    c->height_ = height;
    EGLDisplay display = openDisplay();
    if (display == EGL_NO_DISPLAY) {
        why = failed("opening an EGL display");
        return nullptr;
    }
    c->display_ = display;
    const EGLint configAttributes[] = {EGL_SURFACE_TYPE,
                                       EGL_PBUFFER_BIT,
                                       EGL_RENDERABLE_TYPE,
                                       EGL_OPENGL_ES2_BIT,
                                       EGL_RED_SIZE,
                                       8,
                                       EGL_GREEN_SIZE,
                                       8,
                                       EGL_BLUE_SIZE,
                                       8,
                                       EGL_ALPHA_SIZE,
                                       8,
                                       EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    if (!eglChooseConfig(display, configAttributes, &config, 1, &count) || count < 1) {
        why = failed("choosing an RGBA8 GLES 2.0 pbuffer configuration");
        return nullptr;
    }
    if (!eglBindAPI(EGL_OPENGL_ES_API)) {
        why = failed("binding the GLES API");
        return nullptr;
    }
    const EGLint contextAttributes[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    c->context_ = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttributes);
    if (c->context_ == EGL_NO_CONTEXT) {
        why = failed("creating a GLES 2.0 context");
        return nullptr;
    }
    const EGLint surfaceAttributes[] = {EGL_WIDTH, width, EGL_HEIGHT, height, EGL_NONE};
    c->surface_ = eglCreatePbufferSurface(display, config, surfaceAttributes);
    if (c->surface_ == EGL_NO_SURFACE) {
        why = failed("creating a pbuffer");
        return nullptr;
    }
    if (!c->makeCurrent()) {
        why = failed("making the context current");
        return nullptr;
    }
    return c;
}

bool EglOffscreenContext::makeCurrent() {
    return eglMakeCurrent(display_, surface_, surface_, context_) == EGL_TRUE;
}

EglOffscreenContext::~EglOffscreenContext() {
    if (!display_) return;
    // The display stays initialised: another context of this process may use it.
    if (eglGetCurrentContext() == context_)
        eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (surface_ && surface_ != EGL_NO_SURFACE) eglDestroySurface(display_, surface_);
    if (context_ && context_ != EGL_NO_CONTEXT) eglDestroyContext(display_, context_);
}
