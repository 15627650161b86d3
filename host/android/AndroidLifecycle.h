#pragma once

#include <memory>

namespace engine {
class GlRenderer;
}
class GameApplication;

// What the renderer's native entries do, JNI aside. They run on the host's
// GL thread with its context current. The first init creates the GLES 2.0
// renderer in that context and launches the game; a later init comes with a
// new context (the old one was lost with every GL object in it) and rebuilds
// the renderer's GL state in it, leaving the game as it is.
class AndroidLifecycle {
public:
    static AndroidLifecycle& instance();

    void init(int width, int height);
    // Runs the work handed to the game's thread, then draws one frame.
    void render();

    GameApplication* application() const { return application_; }
    engine::GlRenderer* renderer() const { return renderer_.get(); }

private:
    void launch(int width, int height);
    void restoreContext(int width, int height);

    GameApplication* application_ = nullptr;  // lives for the whole process
    std::unique_ptr<engine::GlRenderer> renderer_;
};
