#pragma once

#include <cstdint>
#include <memory>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/director/View.h"
#include "engine/render/DrawList.h"

namespace engine {

class ActionManager;
class Scene;
class Scheduler;
class TouchDispatcher;

// The fixed frame: 1/30 s. Game speed is counted in frames (fixed pixels per
// frame), so changing this changes how fast everything moves.
inline constexpr double FRAME_SECONDS = 1.0 / 30.0;

// Runs the frame loop: one process-wide instance owning the scheduler, the
// action manager and the touch dispatcher. drawFrame() advances game time by
// exactly the animation interval, whatever the wall clock says; the host paces
// the calls.
//
// Frame order: scheduler (per-frame updates, then timed callbacks), actions,
// pending scene switch / transition step, visit into the draw list, render
// (when a renderer is active), release-pool drain.
class Director {
public:
    static Director& instance();
    // The instance if it exists (null before first use and after process-exit
    // destruction); for destructors that must not create it.
    static Director* current();

    Scheduler& scheduler();
    ActionManager& actionManager();
    TouchDispatcher& touchDispatcher();
    View& view() { return view_; }

    // Makes `scene` the running scene at once (enter included). With a scene
    // already running it behaves as replaceScene().
    void runWithScene(Scene* scene);
    // The switch happens in the next frame, after its scheduler and actions:
    // the old scene exits and is cleaned up, then the new one enters.
    void replaceScene(Scene* scene);
    // Fade transition: over the first half the old scene is covered by
    // `fadeColor`, at the midpoint the scenes switch as above, over the second
    // half the colour uncovers the new scene. The transition clock starts with
    // the next frame. A request during a transition waits for its end; a newer
    // request replaces one still waiting.
    void replaceScene(Scene* scene, float fadeSeconds, Color3B fadeColor = Color3B::black());
    Scene* getRunningScene() const { return running_; }
    bool isInTransition() const;
    // Whether the running scene may be left in the next frame: a switch is
    // waiting or a fade is under way.
    bool isSceneSwitchAhead() const { return pending_ || transition_; }

    void setAnimationInterval(double seconds);
    double getAnimationInterval() const { return interval_; }
    void setDisplayStats(bool on) { displayStats_ = on; }
    bool isDisplayStats() const { return displayStats_; }

    void setFrameSize(Size pixels) { view_.setFrameSize(pixels); }
    void setDesignResolution(Size design, FitPolicy policy) {
        view_.setDesignResolution(design, policy);
    }
    Size getWinSize() const { return view_.getDesignSize(); }
    Size getVisibleSize() const { return view_.getVisibleSize(); }
    Vec2 getVisibleOrigin() const { return view_.getVisibleOrigin(); }
    Vec2 frameToDesign(Vec2 framePixel) const { return view_.frameToDesign(framePixel); }

    // While stopped, drawFrame() returns at once: no game time passes.
    void stopAnimation() { animating_ = false; }
    void startAnimation() { animating_ = true; }
    bool isAnimating() const { return animating_; }

    void drawFrame();
    const DrawList& lastDrawList() const { return drawList_; }
    // With no active renderer the frame still visits the scene into the draw
    // list (tests read it) unless this is switched off: a pure simulation
    // then skips the visit and the list holds only a fade overlay. reset()
    // switches it back on.
    void setVisitWithoutRenderer(bool on) { visitWithoutRenderer_ = on; }
    bool isVisitWithoutRenderer() const { return visitWithoutRenderer_; }
    uint64_t getTotalFrames() const { return totalFrames_; }
    // Game time passed in drawn frames, in seconds.
    double getTotalTime() const { return totalTime_; }

    // Sends the back key to every running Layer with the keypad enabled,
    // front-most first, stopping at the first that exists.
    void dispatchKeyBack();

    // Back to the state of a fresh process: scenes, transition, schedules,
    // actions, touch handlers and the texture / sprite-frame caches dropped,
    // missing-resource reports forgotten, release pool drained, interval /
    // view / flags at their defaults. FileUtils paths are kept.
    void reset();

    ~Director();

private:
    Director();
    struct Pending;
    void stepSceneSwitch(float dt);
    void switchTo(Scene* scene);
    void exitRunningScene();
    void emitFadeOverlay();

    std::unique_ptr<Scheduler> scheduler_;
    std::unique_ptr<ActionManager> actions_;
    std::unique_ptr<TouchDispatcher> touch_;
    View view_;
    DrawList drawList_;
    Scene* running_ = nullptr;             // retained
    std::unique_ptr<Pending> pending_;     // waiting request
    std::unique_ptr<Pending> transition_;  // fade in progress
    double interval_ = FRAME_SECONDS;
    bool displayStats_ = false;
    bool animating_ = true;
    bool visitWithoutRenderer_ = true;
    uint64_t totalFrames_ = 0;
    double totalTime_ = 0;
};

}  // namespace engine
