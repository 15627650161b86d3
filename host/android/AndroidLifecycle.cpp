#include "host/android/AndroidLifecycle.h"

#include "engine/base/Log.h"
#include "engine/base/Notifier.h"
#include "engine/director/Director.h"
#include "engine/render/Renderer.h"
#include "engine/render/gl/GlRenderer.h"
#include "game/app/GameApplication.h"
#include "game/ui/lobby/ScreenFlow.h"
#include "host/android/MainThreadQueue.h"

AndroidLifecycle& AndroidLifecycle::instance() {
    // Never destroyed: at exit the host's context is gone, and with it any
    // chance to delete the renderer's GL objects.
    static AndroidLifecycle* lifecycle = new AndroidLifecycle();
    return *lifecycle;
}

void AndroidLifecycle::init(int width, int height) {
    engine::Director::instance().setFrameSize({float(width), float(height)});
    if (!application_)
        launch(width, height);
    else
        restoreContext(width, height);
}

void AndroidLifecycle::launch(int width, int height) {
    renderer_ = std::make_unique<engine::GlRenderer>(engine::Size(float(width), float(height)));
    // A renderer without its programs would draw nothing at all, or half:
    // the game then runs undrawn, which the log has said.
    if (renderer_->valid())
        engine::setActiveRenderer(renderer_.get());
    else
        engine::log("android: OpenGL ES 2.0 is not usable here; nothing will be drawn");
    application_ = new GameApplication();
    ScreenFlow::install(*application_);
    if (application_->run() != 0) engine::log("android: launch failed");
}

void AndroidLifecycle::restoreContext(int width, int height) {
    engine::GlRenderer& gl = *renderer_;
    gl.setOutputSize(engine::Size(float(width), float(height)));
    gl.stateCache().invalidate();
    const bool usable = gl.shaders().load();
    gl.primitives().init(gl.stateCache());
    gl.textures().reloadAll();
    engine::Notifier::instance().post("event_come_to_foreground");
    gl.stateCache().restoreDefaults();
    // The programs may build in this context though they did not in the last.
    engine::setActiveRenderer(usable ? renderer_.get() : nullptr);
}

void AndroidLifecycle::render() {
    MainThreadQueue::instance().drain();
    if (application_) engine::Director::instance().drawFrame();
}
