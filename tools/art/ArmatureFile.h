#pragma once

#include <optional>
#include <string>
#include <vector>

#include "tools/art/Output.h"

namespace art {

// The armature files we write, in the engine's ".ExportJson" format
// (engine/armature/ArmatureReader.h). Positions are points with y up,
// rotations degrees clockwise on screen.

struct Pose {
    std::optional<float> x, y, rotation, scaleX, scaleY, opacity;
    std::optional<std::string> display;
};

struct Key {
    int frame = 0;
    Pose pose;
};

struct Track {
    std::string bone;
    std::vector<Key> keys;
};

struct Animation {
    std::string name;
    int frames = 1;
    bool loop = false;
    int blend = 0;
    std::vector<Track> tracks;
    Track& track(const std::string& bone);
};

struct Bone {
    std::string name;
    std::string parent;
    int z = 0;
    std::string display;
    float anchorX = 0.5f, anchorY = 0.5f;
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1, opacity = 255;
};

struct Armature {
    std::string name;
    float boxWidth = 0, boxHeight = 0;  // 0 x 0: no box
    std::vector<Bone> bones;
    std::vector<Animation> animations;
    Bone& bone(const std::string& name);
    bool hasBone(const std::string& name) const;
};

struct ArmatureFile {
    std::string path;                 // resource path of the ".ExportJson", no extension
    std::vector<std::string> sheets;  // sheet paths relative to the file's directory, no extension
    std::vector<Armature> armatures;
    void write(Output& out) const;
};

// Keyframe shorthands.
Key at(int frame, Pose pose);
Pose pos(float x, float y);
Pose rot(float degrees);

}  // namespace art
