#pragma once

#include "engine/scene/Node.h"

namespace engine {

class Texture;

// An offscreen image that subtrees are drawn into. Like GL render targets the
// pixels are stored upside down (first row = bottom of the picture), so a
// sprite showing getTexture() needs a y scale of -1 to look right; the
// RenderTarget node itself draws its texture the right way up at its content
// size. Drawing needs an active renderer; with none (pure simulation) the
// texture keeps its pixels.
class RenderTarget : public Node {
public:
    static RenderTarget* create(int width, int height);
    ~RenderTarget() override;

    // Replaces the pixels with `node` drawn on transparent black, with the
    // node's own transform (position, scale, ...) but not its parents'.
    // An invisible node leaves the target transparent.
    void renderNode(Node* node);
    // Sets every pixel to `color`.
    void clear(Color4B color);
    Texture* getTexture() const { return texture_; }

    void draw(DrawList& list, const Affine& transform, uint8_t opacity) override;

protected:
    RenderTarget() = default;

private:
    Texture* texture_ = nullptr;  // retained
};

}  // namespace engine
