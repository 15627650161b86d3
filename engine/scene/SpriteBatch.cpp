#include "engine/scene/SpriteBatch.h"

#include "engine/assets/TextureCache.h"
#include "engine/base/Log.h"
#include "engine/render/Texture.h"
#include "engine/scene/Sprite.h"

namespace engine {

SpriteBatch* SpriteBatch::create(const std::string& filename) {
    return createWithTexture(TextureCache::instance().addImage(filename));
}

SpriteBatch* SpriteBatch::createWithTexture(Texture* texture) {
    auto* batch = new SpriteBatch();
    assignRetained(batch->texture_, texture);
    batch->autorelease();
    return batch;
}

SpriteBatch::~SpriteBatch() {
    if (texture_) texture_->release();
}

namespace {
// A sprite whose frame is missing has no texture; one whose image is missing has an empty one.
bool isMissingArt(const Texture* texture) {
    return !texture || texture->empty();
}
}  // namespace

void SpriteBatch::addChild(Node* child, int localZOrder, int tag) {
    auto* sprite = dynamic_cast<Sprite*>(child);
    if (child && (!sprite || sprite->getTexture() != texture_)) {
        // Missing art on both sides is already reported where it was looked up.
        bool bothMissing = sprite && isMissingArt(sprite->getTexture()) && isMissingArt(texture_);
        if (!bothMissing && !reportedStray_) {
            reportedStray_ = true;  // once per batch: one cause often adds thousands
            log("SpriteBatch: child is not a sprite of \"%s\"; it breaks the batch",
                texture_ ? texture_->name().c_str() : "");
        }
    }
    Node::addChild(child, localZOrder, tag);
}

}  // namespace engine
