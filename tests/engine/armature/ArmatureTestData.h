#pragma once

#include <string>

#include "engine/armature/ArmatureLibrary.h"
#include "engine/assets/SpriteFrame.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/render/Texture.h"

namespace armaturetest {

// One armature "man": a root bone "hip" (frame 10 x 20) and a child "arm"
// (frame 4 x 8, drawn below the hip). "slide" moves the hip from x 0 at
// frame 0 to x 100 at frame 10 and turns it 0 -> 90 by frame 5; "jump" is a
// looping hold at y 40; "hold" keeps the hip at x 200.
inline const char* MAN_FILE = R"({
  "armatures": [{
    "name": "man",
    "box": {"width": 40, "height": 60},
    "bones": [
      {"name": "hip", "display": "t_hip.png", "x": 20, "y": 30},
      {"name": "arm", "parent": "hip", "z": -1, "display": "t_arm.png", "x": 5, "opacity": 128}
    ],
    "animations": [
      {"name": "slide", "frames": 11, "bones": {
        "hip": [{"frame": 10, "x": 100}, {"frame": 0, "x": 0},
                {"frame": 5, "x": 50, "rotation": 90, "display": "t_arm.png"}]}},
      {"name": "jump", "frames": 4, "loop": true, "bones": {"hip": [{"frame": 0, "y": 40}]}},
      {"name": "hold", "frames": 6, "blend": 2, "bones": {"hip": [{"frame": 0, "x": 200}]}}
    ]
  }]
})";

// Registers the frames used above on a blank texture and the file under "man".
inline engine::Texture* registerMan() {
    auto& frames = engine::SpriteFrameCache::instance();
    engine::Texture* texture = engine::Texture::createBlank("t_sheet", 64, 64);
    frames.addSpriteFrame(engine::SpriteFrame::create(texture, engine::Rect(0, 0, 10, 20)),
                          "t_hip.png");
    frames.addSpriteFrame(engine::SpriteFrame::create(texture, engine::Rect(10, 0, 4, 8)),
                          "t_arm.png");
    engine::ArmatureLibrary::instance().addArmatureFileFromData("man", MAN_FILE);
    return texture;
}

}  // namespace armaturetest
