#pragma once

#include <string>

#include "engine/scene/Node.h"

namespace engine {

class SpriteFrame;
class Texture;

// A textured quad: a rectangle of a texture (image pixels, origin top-left)
// drawn at content size = rectangle size, optionally mirrored. A sprite made
// from a missing file or frame has an empty texture and draws nothing.
// Anchor point defaults to the centre.
class Sprite : public Node {
public:
    static Sprite* create();                             // no texture
    static Sprite* create(const std::string& filename);  // through the texture cache
    static Sprite* createWithTexture(Texture* texture);
    static Sprite* createWithTexture(Texture* texture, const Rect& rect);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    static Sprite* createWithSpriteFrameName(const std::string& frameName);
    ~Sprite() override;

    // Set-up for subclasses' factories; true even for a missing resource
    // (which leaves an empty sprite).
    bool initWithFile(const std::string& filename);
    bool initWithTexture(Texture* texture);
    bool initWithTexture(Texture* texture, const Rect& rect);
    bool initWithSpriteFrame(SpriteFrame* frame);
    bool initWithSpriteFrameName(const std::string& frameName);

    // Keeps the current rectangle unless it is empty (then: whole texture).
    void setTexture(Texture* texture);
    void setTexture(const std::string& filename);
    Texture* getTexture() const { return texture_; }
    // Also sets the content size.
    void setTextureRect(const Rect& rect);
    const Rect& getTextureRect() const { return textureRect_; }

    void setSpriteFrame(SpriteFrame* frame);
    void setSpriteFrame(const std::string& frameName);
    SpriteFrame* getSpriteFrame() const { return frame_; }
    bool isFrameDisplayed(const SpriteFrame* frame) const;

    void setFlippedX(bool flip) { flipX_ = flip; }
    void setFlippedY(bool flip) { flipY_ = flip; }
    bool isFlippedX() const { return flipX_; }
    bool isFlippedY() const { return flipY_; }

    void draw(DrawList& list, const Affine& transform, uint8_t opacity) override;

protected:
    Sprite();

private:
    Texture* texture_ = nullptr;    // retained
    SpriteFrame* frame_ = nullptr;  // retained; the frame last set, if any
    Rect textureRect_;
    bool flipX_ = false, flipY_ = false;
};

}  // namespace engine
