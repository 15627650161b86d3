#pragma once

#include <string>
#include <unordered_set>
#include <vector>

namespace engine {

// What an armature file holds, as read by ArmatureReader; the format is
// documented there. Plain data, shared by every node built from it.

// A bone's transform in its parent bone's space (the armature's space for a
// root bone): position in points, rotation in degrees clockwise as seen on
// screen, scale factors, opacity 0..255.
struct BonePose {
    float x = 0, y = 0;
    float rotation = 0;
    float scaleX = 1, scaleY = 1;
    float opacity = 255;
    // The sprite frame shown; "" shows nothing.
    std::string display;
};

struct BoneData {
    std::string name;
    int parent = -1;  // index into ArmatureData::bones, always lower than this bone's own
    int z = 0;        // drawing order: lower first; equal z keep the order of the file
    float anchorX = 0.5f, anchorY = 0.5f;  // the point of the display that sits on the bone
    BonePose pose;                         // the default (setup) pose
};

// One keyframe of one bone. Fields the file leaves out take the bone's
// default; `display` empty with `hasDisplay` false keeps the display shown
// before this keyframe.
struct Keyframe {
    int frame = 0;
    BonePose pose;
    bool hasDisplay = false;
};

struct BoneTrack {
    int bone = -1;                    // index into ArmatureData::bones
    std::vector<Keyframe> keyframes;  // sorted by frame, frames distinct
};

struct AnimationData {
    std::string name;
    int frameCount = 1;  // at least 1
    bool loop = false;
    int blendFrames = 0;            // blend-in used when play() is given -1
    std::vector<BoneTrack> tracks;  // bones without a track hold their default pose
};

struct ArmatureData {
    std::string name;
    bool hasBox = false;
    float boxWidth = 0, boxHeight = 0;
    std::vector<BoneData> bones;  // parents before children
    std::vector<AnimationData> animations;

    // Animation names already reported missing: the log says so once.
    mutable std::unordered_set<std::string> reportedUnknown;

    int findBone(const std::string& bone) const;
    int findAnimation(const std::string& animation) const;
};

struct SheetRef {
    std::string plist;  // resource names, already joined with the file's directory
    std::string png;
};

struct ArmatureFileData {
    float frameRate = 30;  // animation frames per second
    std::vector<SheetRef> sheets;
    std::vector<ArmatureData> armatures;
};

}  // namespace engine
