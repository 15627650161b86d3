#pragma once

#include <string>

#include "engine/scene/Node.h"

namespace engine {

class SpriteFrame;
class Texture;

// An image cut into 3 x 3 pieces by its cap insets and stretched to a
// preferred size: corners keep their size, edges stretch along one axis, the
// centre along both. When the preferred size is smaller than the corners,
// the corners shrink in proportion. Without insets, the middle third of each
// axis stretches. Content size = preferred size (the image size until set).
// Anchor point defaults to the centre.
class NineSliceSprite : public Node {
public:
    static NineSliceSprite* create(const std::string& filename);  // through the texture cache
    static NineSliceSprite* createWithSpriteFrameName(const std::string& frameName);
    static NineSliceSprite* createWithTexture(Texture* texture, const Rect& rect);
    ~NineSliceSprite() override;

    void setPreferredSize(Size size);
    Size getPreferredSize() const { return getContentSize(); }
    // Insets as a rectangle inside the image rectangle (its own origin at the
    // image rectangle's top-left corner): the stretched centre piece.
    void setCapInsets(const Rect& centre);
    Rect getCapInsets() const;
    Texture* getTexture() const { return texture_; }
    // The original image rectangle's size.
    Size getOriginalSize() const { return rect_.size; }

    void draw(DrawList& list, const Affine& transform, uint8_t opacity) override;

protected:
    NineSliceSprite();

private:
    void setImage(Texture* texture, const Rect& rect);

    Texture* texture_ = nullptr;  // retained
    Rect rect_;                   // image pixels, origin top-left
    Rect centre_;                 // relative to rect_; empty = middle third
};

}  // namespace engine
