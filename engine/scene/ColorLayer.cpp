/*
 * A node that draws itself as one untextured rectangle of its content size. The colour given at
 * creation is split into the node's colour and opacity, and draw() gets them back combined through
 * drawColor().
 */
#include "engine/scene/ColorLayer.h"

#include "engine/director/Director.h"

namespace engine {

ColorLayer* ColorLayer::create() {
    return create(Color4B{0, 0, 0, 0});
}

ColorLayer* ColorLayer::create(Color4B color) {
    // The visible size is read once, at creation.
    Size size = Director::instance().getVisibleSize();
    return create(color, size.width, size.height);
}

ColorLayer* ColorLayer::create(Color4B color, float width, float height) {
    auto* layer = new ColorLayer();
    layer->initWithColor(color, width, height);
    layer->autorelease();
    return layer;
}

bool ColorLayer::initWithColor(Color4B color, float width, float height) {
    setColor(Color3B{color.r, color.g, color.b});
    setOpacity(color.a);
    setContentSize(Size(width, height));
    return true;
}

void ColorLayer::draw(DrawList& list, const Affine& transform, uint8_t opacity) {
    Size size = getContentSize();
    addQuad(list, transform, Rect(0, 0, size.width, size.height), nullptr, Rect(), false, false,
            drawColor(opacity));
}

}  // namespace engine
