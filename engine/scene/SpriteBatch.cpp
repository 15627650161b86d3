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

void SpriteBatch::addChild(Node* child, int localZOrder, int tag) {
    auto* sprite = dynamic_cast<Sprite*>(child);
    if (child && (!sprite || sprite->getTexture() != texture_)) {
        // Missing art (empty textures on both sides) is already reported elsewhere.
        bool bothEmpty = sprite && sprite->getTexture() && sprite->getTexture()->empty() &&
                         (!texture_ || texture_->empty());
        if (!bothEmpty)
            log("SpriteBatch: child is not a sprite of \"%s\"; it breaks the batch",
                texture_ ? texture_->name().c_str() : "");
    }
    Node::addChild(child, localZOrder, tag);
}

}  // namespace engine
