#pragma once

#include "engine/assets/SpriteFrame.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/render/Texture.h"

namespace uitest {

// Frames on one 100 x 100 blank texture: "u_btn.png" 40 x 20 at (0, 0),
// "u_btn_on.png" 40 x 20 at (0, 20), "u_icon.png" 10 x 10 at (50, 50).
inline engine::Texture* registerArt() {
    auto& frames = engine::SpriteFrameCache::instance();
    engine::Texture* t = engine::Texture::createBlank("u_sheet", 100, 100);
    frames.addSpriteFrame(engine::SpriteFrame::create(t, engine::Rect(0, 0, 40, 20)), "u_btn.png");
    frames.addSpriteFrame(engine::SpriteFrame::create(t, engine::Rect(0, 20, 40, 20)),
                          "u_btn_on.png");
    frames.addSpriteFrame(engine::SpriteFrame::create(t, engine::Rect(50, 50, 10, 10)),
                          "u_icon.png");
    return t;
}

}  // namespace uitest
