#include "engine/scene/RenderTarget.h"

#include "engine/render/DrawList.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

namespace engine {

RenderTarget::~RenderTarget() {
    if (texture_) texture_->release();
}

RenderTarget* RenderTarget::create(int width, int height) {
    auto* rt = new RenderTarget();
    // Sizes below 1 become 1, so the image has at least one pixel.
    rt->texture_ =
        Texture::createBlank("render-target", width > 0 ? width : 1, height > 0 ? height : 1);
    rt->texture_->retain();
    rt->setContentSize(rt->texture_->contentSize());
    rt->autorelease();
    return rt;
}

void RenderTarget::renderNode(Node* node) {
    Renderer* renderer = activeRenderer();
    if (!node || !renderer || texture_->empty()) return;
    DrawList list;
    // Starting from identity and full opacity leaves out whatever the node's parents would
    // contribute.
    node->visit(list, Affine::identity(), 255);
    renderer->renderToTexture(list, texture_->contentSize(), texture_);
}

void RenderTarget::clear(Color4B color) {
    if (texture_->empty()) return;
    texture_->mutableImage().fill(color);
    texture_->touch();
}

void RenderTarget::draw(DrawList& list, const Affine& transform, uint8_t opacity) {
    Size size = texture_->contentSize();
    // The last flag flips the rows, which are stored bottom first.
    addQuad(list, transform, Rect(0, 0, size.width, size.height), texture_,
            Rect(0, 0, size.width, size.height), false, true, drawColor(opacity));
}

}  // namespace engine
