/*
 * Moves scenes along a chain of ownership: a request holds one reference, a fade may carry it for
 * a while, and the running slot takes it over until the scene exits. While animating, drawFrame()
 * advances by a fixed step and lets schedules and actions finish before it performs a queued
 * switch, so replaceScene() called from a callback does not pull the running scene out from under
 * it. The draw list is rebuilt each frame, with the fade quad added last so that it covers the
 * scene.
 */
#include "engine/director/Director.h"

#include <algorithm>

#include "engine/actions/ActionManager.h"
#include "engine/assets/FileUtils.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/assets/TextureCache.h"
#include "engine/base/Log.h"
#include "engine/base/ReleasePool.h"
#include "engine/director/Scheduler.h"
#include "engine/director/TouchDispatcher.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"

namespace engine {

namespace {
// Slack for comparing a sum of float frame times with a duration, so a rounding error cannot delay
// a switch or the end of a fade by a frame.
constexpr double TIME_EPSILON = 1e-5;
Director* currentDirector = nullptr;

// Front-most first: later siblings draw above earlier ones.
Layer* findKeypadLayer(Node* node) {
    const auto& children = node->getChildren();
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        if (Layer* found = findKeypadLayer(*it)) return found;
    // The node is tested after its whole subtree, so a keypad layer nested in another one gets the
    // key first.
    auto* layer = dynamic_cast<Layer*>(node);
    return layer && layer->isKeypadEnabled() && layer->isRunning() ? layer : nullptr;
}
}  // namespace

// A scene waiting to run, or the fade bringing it in.
struct Director::Pending {
    Scene* scene = nullptr;  // retained until it becomes the running scene
    float duration = 0;
    Color3B color;
    double elapsed = 0;
    bool switched = false;
    // Releases a scene that never ran. Code that hands the scene on must null the pointer first,
    // or the reference is dropped twice.
    ~Pending() {
        if (scene) scene->release();
    }
};

Director& Director::instance() {
    // The singletons the destructor uses are created first, so they die later.
    static bool dependencies = [] {
        ReleasePool::current();
        FileUtils::instance();
        TextureCache::instance();
        SpriteFrameCache::instance();
        return true;
    }();
    (void)dependencies;
    static Director director;
    return director;
}

Director* Director::current() {
    return currentDirector;
}

Director::Director()
    : scheduler_(std::make_unique<Scheduler>()),
      actions_(std::make_unique<ActionManager>()),
      touch_(std::make_unique<TouchDispatcher>()) {
    currentDirector = this;
}

Director::~Director() {
    // The current pointer is cleared only after the teardown, so code run by exiting scenes still
    // gets this instance from current().
    reset();
    currentDirector = nullptr;
}

Scheduler& Director::scheduler() {
    return *scheduler_;
}
ActionManager& Director::actionManager() {
    return *actions_;
}
TouchDispatcher& Director::touchDispatcher() {
    return *touch_;
}

void Director::runWithScene(Scene* scene) {
    if (!scene) return;
    // A waiting request or a fade also counts as busy, even with no running scene; entering
    // directly would bypass it.
    if (running_ || pending_ || transition_) {
        replaceScene(scene);
        return;
    }
    scene->retain();
    // Set before onEnter(), so the scene already finds itself as the running one there.
    running_ = scene;
    scene->onEnter();
}

void Director::replaceScene(Scene* scene) {
    replaceScene(scene, 0);
}

void Director::replaceScene(Scene* scene, float fadeSeconds, Color3B fadeColor) {
    if (!scene) return;
    // Retained before the old request is destroyed: if the same scene was already waiting, the old
    // request's release could otherwise delete it.
    scene->retain();
    pending_ = std::make_unique<Pending>();
    pending_->scene = scene;
    pending_->duration = std::max(0.0f, fadeSeconds);
    pending_->color = fadeColor;
}

bool Director::isInTransition() const {
    return transition_ != nullptr;
}

void Director::setAnimationInterval(double seconds) {
    if (seconds > 0) interval_ = seconds;
}

// Consumes one reference to the scene, which the caller must own. Switching to the scene already
// running neither exits nor enters it again.
void Director::switchTo(Scene* scene) {
    if (scene == running_) {
        scene->release();  // the pending reference; the running one stays
        return;
    }
    exitRunningScene();
    running_ = scene;  // takes over the pending reference
    scene->onEnter();
}

void Director::exitRunningScene() {
    Scene* old = running_;
    if (!old) return;
    old->onExit();
    old->cleanup();
    // Cleared after onExit() and cleanup(), so both still see the old scene as running, and before
    // the release that may delete it.
    running_ = nullptr;
    old->release();
}

void Director::stepSceneSwitch(float dt) {
    if (!transition_ && pending_) {
        // Taken out of the slot before any scene code runs, so a replaceScene() made in onExit()
        // or onEnter() is stored as a new request and handled in a later frame.
        std::unique_ptr<Pending> request = std::move(pending_);
        if (request->duration <= 0) {
            Scene* scene = request->scene;
            request->scene = nullptr;
            switchTo(scene);
        } else {
            transition_ = std::move(request);
        }
    }
    if (!transition_) return;
    Pending& t = *transition_;
    // The frame that starts a fade already counts towards it: at 1/30 s a one-second fade switches
    // in its 15th frame and ends in its 30th.
    t.elapsed += double(dt);
    if (!t.switched && t.elapsed + TIME_EPSILON >= t.duration / 2.0) {
        // Marked before the switch and tested above, so the scenes change once per fade even
        // though later frames also pass the midpoint.
        t.switched = true;
        Scene* scene = t.scene;
        t.scene = nullptr;
        switchTo(scene);
    }
    // Ends after this frame's overlay has been drawn (see drawFrame).
}

void Director::emitFadeOverlay() {
    if (!transition_) return;
    const Pending& t = *transition_;
    double half = t.duration / 2.0;
    // Cover rises to 1 at the midpoint and falls back afterwards. For a one-second fade, 0.25 s
    // gives 0.25 / 0.5 = 0.5, alpha 128; 0.75 s gives the same on the way out.
    double cover = t.switched ? (t.duration - t.elapsed) / half : t.elapsed / half;
    // A step can overshoot the midpoint or the end, which would push the alpha outside 0..255.
    cover = std::clamp(cover, 0.0, 1.0);
    Size win = getWinSize();
    DrawQuad q;
    q.corners[0] = {0, 0};
    q.corners[1] = {win.width, 0};
    q.corners[2] = {win.width, win.height};
    q.corners[3] = {0, win.height};
    q.color = {t.color.r, t.color.g, t.color.b, uint8_t(cover * 255.0 + 0.5)};
    drawList_.add(q);
    if (t.switched && t.elapsed + TIME_EPSILON >= t.duration) transition_.reset();
}

void Director::drawFrame() {
    if (!animating_) return;
    const float dt = float(interval_);
    scheduler_->update(dt);
    actions_->update(dt);
    stepSceneSwitch(dt);
    drawList_.clear();
    if (Size win = getWinSize(); win.width > 0 && win.height > 0)
        drawList_.setCullRect(DrawList::screenCullRect(win));
    else
        drawList_.clearCullRect();
    // Without a renderer the visit is optional, but time, switches and the fade advance the same
    // way, so a simulation reaches the same state.
    Renderer* renderer = activeRenderer();
    if (running_ && (renderer || visitWithoutRenderer_))
        running_->visit(drawList_, Affine::identity(), 255);
    emitFadeOverlay();
    if (renderer) {
        renderer->draw(drawList_, getWinSize(), Color4B{0, 0, 0, 255});
        renderer->present();
    }
    ++totalFrames_;
    totalTime_ += dt;
    // Drained last, so objects autoreleased during the frame stay alive through drawing.
    ReleasePool::current().drain();
}

void Director::dispatchKeyBack() {
    if (!running_) return;
    if (Layer* layer = findKeypadLayer(running_)) layer->onKeyBack();
}

void Director::reset() {
    // Requests go first, dropping scenes that never entered; then the running scene exits while
    // the scheduler, actions and touch dispatcher still exist.
    pending_.reset();
    transition_.reset();
    exitRunningScene();
    scheduler_->unscheduleAll();
    actions_->removeAll();
    touch_->removeAllHandlers();
    // Queued releases run before the caches are emptied, and the second drain handles releases
    // queued by emptying them.
    ReleasePool::current().drain();
    SpriteFrameCache::instance().removeSpriteFrames();
    TextureCache::instance().removeAllTextures();
    ReleasePool::current().drain();
    FileUtils::instance().clearReports();
    view_ = View();
    drawList_.clear();
    interval_ = FRAME_SECONDS;
    displayStats_ = false;
    animating_ = true;
    visitWithoutRenderer_ = true;
    totalFrames_ = 0;
    totalTime_ = 0;
}

}  // namespace engine
