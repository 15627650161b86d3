#pragma once

#include <memory>
#include <string>

// A GLES 2.0 context without any display: Mesa's surfaceless EGL platform
// (the default display where that is missing) with a pbuffer of the given
// size as its framebuffer. Used for GL screenshots and by the tests.
class EglOffscreenContext {
public:
    // Made current on the calling thread; null with `why` set on failure.
    static std::unique_ptr<EglOffscreenContext> create(int width, int height, std::string& why);
    EglOffscreenContext(const EglOffscreenContext&) = delete;
    EglOffscreenContext& operator=(const EglOffscreenContext&) = delete;
    // Releases the context from this thread and destroys it with its pbuffer.
    ~EglOffscreenContext();

    bool makeCurrent();
    int width() const { return width_; }
    int height() const { return height_; }

private:
    EglOffscreenContext() = default;
    void* display_ = nullptr;
    void* surface_ = nullptr;
    void* context_ = nullptr;
    int width_ = 0, height_ = 0;
};
