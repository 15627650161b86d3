#pragma once

#include "engine/scene/Layer.h"

namespace engine {

// A layer drawn as one solid quad of its colour; the colour's alpha becomes
// the node's opacity (and so cascades to children like any opacity).
class ColorLayer : public Layer {
public:
    static ColorLayer* create();               // transparent black, full screen
    static ColorLayer* create(Color4B color);  // full screen
    static ColorLayer* create(Color4B color, float width, float height);

    bool initWithColor(Color4B color, float width, float height);
    void draw(DrawList& list, const Affine& transform, uint8_t opacity) override;

protected:
    ColorLayer() = default;
};

}  // namespace engine
