#include "engine/armature/ArmaturePlayer.h"

#include <algorithm>

#include "engine/armature/ArmatureNode.h"
#include "engine/base/Log.h"

namespace engine {

namespace {

// Time is compared with this slack (in frames) so that frame times summed in
// floating point step on the frame they should, not one late.
constexpr double FRAME_SLACK = 1e-4;

float lerp(float a, float b, float t) {
    return a + (b - a) * t;
}

void blendPose(BonePose& out, const BonePose& from, const BonePose& to, float t) {
    out.x = lerp(from.x, to.x, t);
    out.y = lerp(from.y, to.y, t);
    out.rotation = lerp(from.rotation, to.rotation, t);
    out.scaleX = lerp(from.scaleX, to.scaleX, t);
    out.scaleY = lerp(from.scaleY, to.scaleY, t);
    out.opacity = lerp(from.opacity, to.opacity, t);
}

void copyNumbers(BonePose& out, const BonePose& from) {
    out.x = from.x;
    out.y = from.y;
    out.rotation = from.rotation;
    out.scaleX = from.scaleX;
    out.scaleY = from.scaleY;
    out.opacity = from.opacity;
}

// Runs every frame for every armature: the display string is assigned once,
// and only when a key up to `frame` sets one, so no string is built per call.
void poseOfTrack(const BoneTrack& track, int frame, BonePose& out) {
    const std::vector<Keyframe>& keys = track.keyframes;
    std::size_t next = 0;
    while (next < keys.size() && keys[next].frame <= frame) ++next;
    const std::string* display = nullptr;
    for (std::size_t i = 0; i < next; ++i)
        if (keys[i].hasDisplay) display = &keys[i].pose.display;
    if (next == 0) {
        copyNumbers(out, keys.front().pose);
    } else if (next == keys.size()) {
        copyNumbers(out, keys.back().pose);
    } else {
        const Keyframe& a = keys[next - 1];
        const Keyframe& b = keys[next];
        blendPose(out, a.pose, b.pose, float(frame - a.frame) / float(b.frame - a.frame));
    }
    if (display) out.display = *display;
}

}  // namespace

void ArmaturePlayer::bind(ArmatureNode* node, std::shared_ptr<const ArmatureData> data,
                          float frameRate) {
    node_ = node;
    data_ = std::move(data);
    frameRate_ = frameRate > 0 ? frameRate : 30;
    shown_.clear();
    posesStale_ = false;
    if (data_)
        for (const BoneData& bone : data_->bones) shown_.push_back(bone.pose);
}

void ArmaturePlayer::rebind(std::shared_ptr<const ArmatureData> data, float frameRate) {
    int index = animation_ >= 0 && data ? data->findAnimation(currentAnimation()) : -1;
    bool sameBones = data_ && data && data_->bones.size() == data->bones.size();
    bind(node_, std::move(data), frameRate);
    if (index < 0) {
        animation_ = -1;
        frame_ = 0;
        state_ = STATE_IDLE;
        blendFrom_.clear();
        blendDone_ = blendFrames_ = 0;
        return;
    }
    animation_ = index;
    frame_ = std::min(frame_, std::max(0, frameCount() - 1));
    // A blend goes on from the old pose only if its bones still match.
    if (!sameBones) blendFrom_.clear();
    posesStale_ = true;
}

bool ArmaturePlayer::play(const std::string& name, int blendFrames, int loop) {
    int index = data_ ? data_->findAnimation(name) : -1;
    if (index < 0) {
        reportUnknown(name);
        return false;
    }
    return start(index, blendFrames, loop);
}

bool ArmaturePlayer::playByIndex(int index, int blendFrames, int loop) {
    if (index < 0 || index >= animationCount()) {
        reportUnknown("#" + std::to_string(index));
        return false;
    }
    return start(index, blendFrames, loop);
}

bool ArmaturePlayer::start(int index, int blendFrames, int loop) {
    const AnimationData& anim = data_->animations[std::size_t(index)];
    blendFrom_ = poses();
    animation_ = index;
    frame_ = 0;
    loop_ = loop < 0 ? anim.loop : loop > 0;
    blendFrames_ = blendFrames < 0 ? anim.blendFrames : blendFrames;
    blendDone_ = 0;
    state_ = STATE_PLAYING;
    paused_ = false;
    elapsed_ = 0;
    ++generation_;
    posesStale_ = true;
    return true;
}

// Once per name and loaded armature, shared by every node built from it:
// nine fighters asking for the same missing animation make one line. An
// empty armature stays silent; its missing data was reported when it was made.
void ArmaturePlayer::reportUnknown(const std::string& name) {
    if (!data_ || !data_->reportedUnknown.insert(name).second) return;
    log("armature \"%s\": no animation \"%s\"", data_->name.c_str(), name.c_str());
}

void ArmaturePlayer::stop() {
    if (state_ == STATE_PLAYING) state_ = STATE_STOPPED;
}

void ArmaturePlayer::pause() {
    paused_ = true;
}

void ArmaturePlayer::resume() {
    paused_ = false;
}

const std::string& ArmaturePlayer::currentAnimation() const {
    static const std::string none;
    return animation_ < 0 ? none : data_->animations[std::size_t(animation_)].name;
}

int ArmaturePlayer::frameCount() const {
    return animation_ < 0 ? 0 : data_->animations[std::size_t(animation_)].frameCount;
}

bool ArmaturePlayer::hasAnimation(const std::string& name) const {
    return data_ && data_->findAnimation(name) >= 0;
}

int ArmaturePlayer::animationCount() const {
    return data_ ? int(data_->animations.size()) : 0;
}

void ArmaturePlayer::setMovementHandler(MovementHandler handler) {
    handler_ = std::move(handler);
}

void ArmaturePlayer::setMovementHandler(const std::string& animation, MovementHandler handler) {
    for (auto it = namedHandlers_.begin(); it != namedHandlers_.end(); ++it) {
        if (it->first != animation) continue;
        if (handler)
            it->second = std::move(handler);
        else
            namedHandlers_.erase(it);
        return;
    }
    if (handler) namedHandlers_.emplace_back(animation, std::move(handler));
}

void ArmaturePlayer::advance(float dt) {
    if (state_ != STATE_PLAYING || paused_ || dt <= 0) return;
    const double frameTime = 1.0 / frameRate_;
    elapsed_ += dt;
    while (elapsed_ >= frameTime * (1 - FRAME_SLACK)) {
        elapsed_ = std::max(0.0, elapsed_ - frameTime);
        uint64_t generation = generation_;
        stepFrame();
        // A handler may have started another animation, stopped or paused this one.
        if (generation != generation_ || state_ != STATE_PLAYING || paused_) break;
    }
}

void ArmaturePlayer::stepFrame() {
    if (blendDone_ < blendFrames_) ++blendDone_;
    const int count = frameCount();
    if (frame_ + 1 < count) {
        ++frame_;
        posesStale_ = true;
        return;
    }
    if (loop_) {
        frame_ = 0;
        posesStale_ = true;
        notify(MOVEMENT_LOOP_COMPLETE);
        return;
    }
    state_ = STATE_COMPLETE;
    blendDone_ = blendFrames_;  // a finished animation shows its own last pose
    posesStale_ = true;
    notify(MOVEMENT_COMPLETE);
}

void ArmaturePlayer::evaluate() const {
    posesStale_ = false;
    if (!data_ || animation_ < 0) return;
    const AnimationData& anim = data_->animations[std::size_t(animation_)];
    // Built in place: nothing below reads the pose shown before, and reusing
    // the poses keeps their strings' storage.
    std::vector<BonePose>& target = shown_;
    target.resize(data_->bones.size());
    for (std::size_t i = 0; i < target.size(); ++i) target[i] = data_->bones[i].pose;
    for (const BoneTrack& track : anim.tracks)
        poseOfTrack(track, frame_, target[std::size_t(track.bone)]);
    if (blendDone_ < blendFrames_ && blendFrom_.size() == target.size()) {
        float t = float(blendDone_) / float(blendFrames_);
        for (std::size_t i = 0; i < target.size(); ++i)
            blendPose(target[i], blendFrom_[i], target[i], t);
    }
}

void ArmaturePlayer::notify(MovementEvent event) {
    // Copies: a handler may replace the handlers while it runs.
    std::string name = currentAnimation();
    MovementHandler general = handler_;
    MovementHandler named;
    for (const auto& [animation, handler] : namedHandlers_)
        if (animation == name) named = handler;
    if (general) general(node_, event, name);
    if (named) named(node_, event, name);
}

}  // namespace engine
