#pragma once

#include <string>

#include "engine/scene/Node.h"

namespace engine {

class Texture;

// A parent for sprites that all use one texture; its subtree is emitted as
// one contiguous run of quads of that texture, which backends submit in one
// call. A child that is not a Sprite on the batch texture is still added (so
// callers holding it stay safe) but logs an error, once per batch: it would
// break the run.
class SpriteBatch : public Node {
public:
    static SpriteBatch* create(const std::string& filename);  // through the texture cache
    static SpriteBatch* createWithTexture(Texture* texture);
    ~SpriteBatch() override;

    Texture* getTexture() const { return texture_; }

    using Node::addChild;
    void addChild(Node* child, int localZOrder, int tag) override;

protected:
    SpriteBatch() = default;

private:
    Texture* texture_ = nullptr;  // retained
    bool reportedStray_ = false;
};

}  // namespace engine
