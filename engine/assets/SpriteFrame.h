#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/RefCounted.h"

namespace engine {

class Texture;

// A named rectangle of a texture (image pixels, origin top-left). An empty
// frame (no texture or an empty one) stands for a frame that could not be found.
class SpriteFrame : public RefCounted {
public:
    static SpriteFrame* create(Texture* texture, const Rect& rect);
    ~SpriteFrame() override;

    Texture* getTexture() const { return texture_; }
    const Rect& getRect() const { return rect_; }
    Size getOriginalSize() const { return rect_.size; }
    bool empty() const;

private:
    SpriteFrame(Texture* texture, const Rect& rect);
    Texture* texture_;  // retained, may be null
    Rect rect_;
};

}  // namespace engine
