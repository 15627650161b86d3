#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/armature/ArmatureData.h"

namespace engine {

class ArmatureNode;

enum MovementEvent {
    MOVEMENT_COMPLETE,       // a non-looping animation played its last frame
    MOVEMENT_LOOP_COMPLETE,  // a looping animation went back to frame 0
};

// Called from the frame update, after the frame it reports. A handler may
// play another animation, pause, or remove the armature from its parent
// (the node stays alive until the frame ends).
using MovementHandler =
    std::function<void(ArmatureNode* armature, MovementEvent event, const std::string& animation)>;

// The animation player of one armature node.
//
// Time: the player advances one animation frame per 1/frameRate seconds of
// its node's update (the file's frame rate, 30 by default, so one frame per
// frame of the Director). play() shows frame 0 at once; a non-looping
// animation of n frames shows its last frame n - 1 frames later and
// completes at the next frame (it lasts n frames), keeping the last pose;
// a looping one shows frame 0 again instead, reporting a loop.
//
// Blend-in: with b > 0 blend frames, the pose shown moves linearly from the
// pose on screen when play() was called to the new animation's pose over b
// frames (at play(): the old pose; after b frames: the new one). The
// playhead advances meanwhile, so blending never changes when an animation
// ends; a completed animation shows its own last pose. Displays switch at once.
//
// Pause: the node's scheduler drives the player, so pausing the node (or
// taking it out of the running scene) stops the animation where it is;
// pause()/resume() do the same for the player alone.
class ArmaturePlayer {
public:
    static constexpr int AS_DATA = -1;  // blend or loop "as the data says"

    // Starts the named animation from frame 0. blendFrames -1 uses the
    // animation's "blend"; loop -1 uses its "loop", 0 forces no loop, 1 (or
    // any positive value) forces looping. Playing the animation that is
    // already playing restarts it. An unknown name logs one line (once per
    // name and loaded armature, however many nodes use it) and changes
    // nothing; returns false then.
    bool play(const std::string& name, int blendFrames = AS_DATA, int loop = AS_DATA);
    // Same by index in the file's order (0 = the first animation).
    bool playByIndex(int index, int blendFrames = AS_DATA, int loop = AS_DATA);
    // Stops where it is; isPlaying() turns false, the pose stays.
    void stop();
    void pause();
    void resume();

    // True from play() until a non-looping animation completes or stop();
    // false while paused by pause(). Pausing the node does not change it.
    bool isPlaying() const { return state_ == STATE_PLAYING && !paused_; }
    bool isPaused() const { return paused_; }
    bool isComplete() const { return state_ == STATE_COMPLETE; }
    bool isLooping() const { return loop_; }
    const std::string& currentAnimation() const;  // "" before the first play()
    int currentFrame() const { return frame_; }
    int frameCount() const;  // of the current animation; 0 when none
    bool hasAnimation(const std::string& name) const;
    int animationCount() const;

    // Handlers for every animation, or for one animation by name; for one
    // event the general handler is called first. Setting an empty function
    // removes the handler.
    void setMovementHandler(MovementHandler handler);
    void setMovementHandler(const std::string& animation, MovementHandler handler);

    // Advances by `dt` seconds; the node calls it from update().
    void advance(float dt);
    // The pose of every bone as shown now (bone order of the data). Worked
    // out when asked for: a frame that nobody draws costs no pose.
    const std::vector<BonePose>& poses() const {
        if (posesStale_) evaluate();
        return shown_;
    }

private:
    friend class ArmatureNode;
    enum State { STATE_IDLE, STATE_PLAYING, STATE_STOPPED, STATE_COMPLETE };

    ArmaturePlayer() = default;
    void bind(ArmatureNode* node, std::shared_ptr<const ArmatureData> data, float frameRate);
    // Switches to other data of the same skeleton: the animation playing goes
    // on at its frame when `data` has one of that name, else nothing plays.
    void rebind(std::shared_ptr<const ArmatureData> data, float frameRate);
    bool start(int index, int blendFrames, int loop);
    void stepFrame();
    void evaluate() const;
    void notify(MovementEvent event);
    void reportUnknown(const std::string& name);

    ArmatureNode* node_ = nullptr;
    std::shared_ptr<const ArmatureData> data_;
    float frameRate_ = 30;
    int animation_ = -1;
    int frame_ = 0;
    bool loop_ = false;
    State state_ = STATE_IDLE;
    bool paused_ = false;
    double elapsed_ = 0;  // seconds since the last frame step
    int blendFrames_ = 0;
    int blendDone_ = 0;
    std::vector<BonePose> blendFrom_;
    // The pose for the current state, rebuilt from that state alone by
    // evaluate(); posesStale_ marks it as not rebuilt since the state moved.
    mutable std::vector<BonePose> shown_;
    mutable bool posesStale_ = false;
    uint64_t generation_ = 0;  // bumped by play(); a handler's play() ends the step
    MovementHandler handler_;
    std::vector<std::pair<std::string, MovementHandler>> namedHandlers_;
};

}  // namespace engine
