#pragma once

#include <string>

#include "engine/armature/ArmatureData.h"

namespace engine {

// Reads armature files (".ExportJson"; the content is JSON):
//
//   {
//     "frameRate": 30,
//     "sheets": [
//       {"plist": "man0.plist", "png": "man0.png"}
//     ],
//     "armatures": [
//       {
//         "name": "man",
//         "box": {"width": 120, "height": 160},
//         "bones": [
//           {"name": "hip", "display": "man_hip.png", "x": 60, "y": 50},
//           {"name": "arm", "parent": "hip", "z": 2, "display": "man_arm.png",
//            "anchorX": 0.5, "anchorY": 1, "x": 14, "y": 30, "rotation": 0,
//            "scaleX": 1, "scaleY": 1, "opacity": 255}
//         ],
//         "animations": [
//           {"name": "walk_down3", "frames": 16, "loop": true, "blend": 0,
//            "bones": {
//              "arm": [
//                {"frame": 0, "rotation": -20},
//                {"frame": 8, "rotation": 20, "display": "man_arm_b.png"},
//                {"frame": 15, "rotation": -20}
//              ]
//            }}
//         ]
//       }
//     ]
//   }
//
// Top level: "armatures" (array) is required; "frameRate" (frames per
// second, > 0, default 30) is how fast every animation of the file plays;
// "sheets" lists sprite sheets in our sheet format (see SpriteFrameCache.h),
// names relative to this file's directory; "png" may be left out, then the
// sheet's own "texture" is used.
//
// Armature: "name" (required, not empty; a later armature of the same name
// in the file is skipped). "box" is optional: with it the node's content
// size is width x height and bone coordinates are measured from the box's
// bottom-left corner, so the node's anchor point picks a point of the box.
// Without it the content size is the bounds of the default pose and the
// armature is shifted so that those bounds start at (0, 0).
//
// Bone: "name" (required, unique in the armature); "parent" names an earlier
// bone ("" or absent: a root bone); "z" (integer, default 0) orders drawing,
// lower first, equal z in file order; "display" is the sprite-frame name
// shown ("" or absent: nothing); "anchorX"/"anchorY" (default 0.5) is the
// point of the display placed on the bone; "x", "y" (points, default 0),
// "rotation" (degrees, clockwise on screen, default 0), "scaleX", "scaleY"
// (default 1), "opacity" (0..255, default 255) are the default pose, in the
// parent bone's space. A bone is drawn with its parent's transform applied
// and its parent's opacity multiplied in.
//
// Animation: "name" (required, unique in the armature), "frames" (frame
// count, 1..100000, required), "loop" (default false), "blend" (blend-in
// frames used when the player is asked for the data's value, default 0),
// "bones": object of bone name -> keyframe array. A keyframe has "frame"
// (0..frames-1, required, distinct within a track; order in the file does
// not matter) and any of the pose fields above; a field left out takes the
// bone's default value. "display" in a keyframe switches the shown frame
// from that keyframe on; without it the display shown before stays.
//
// Between two keyframes every number is interpolated linearly by frame
// (rotation too, without wrapping: 350 to 370 turns 20 degrees). Before the
// first keyframe of a track the first one holds, after the last one the last
// one holds; a looping animation jumps from its last frame back to frame 0,
// so a smooth loop repeats its first keyframe on the last frame. Bones with
// no track keep their default pose.
//
// Numbers must be finite. Malformed armatures, bones, animations, tracks and
// keyframes (wrong type, missing required field, unknown bone or parent,
// frame out of range, duplicate) are skipped with one log line each; the rest
// of the file still loads.
class ArmatureReader {
public:
    // Parses `json`; `baseDir` (may be "", else ends in '/') prefixes sheet
    // names. Returns false, with a one-line `error`, when the text is not an
    // armature file at all (not JSON, not an object, no "armatures" array).
    static bool read(const std::string& json, const std::string& baseDir, ArmatureFileData& out,
                     std::string& error);
};

}  // namespace engine
