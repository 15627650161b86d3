#include "engine/assets/TextureCache.h"

#include <vector>

#include "engine/assets/FileUtils.h"
#include "engine/assets/ImageDecoder.h"
#include "engine/base/Log.h"
#include "engine/render/Texture.h"

namespace engine {

TextureCache& TextureCache::instance() {
    static TextureCache cache;
    return cache;
}

TextureCache::~TextureCache() {
    removeAllTextures();
}

Texture* TextureCache::addImage(const std::string& name) {
    if (Texture* cached = getTextureForKey(name)) return cached;
    FileUtils& files = FileUtils::instance();
    Texture* texture = nullptr;
    std::string path = files.fullPathForFilename(name);
    int w = 0, h = 0;
    std::string why;
    if (path.empty()) {
        files.reportMissing("texture", name);
    } else if (ImageDecoder::readSize(path, w, h, why)) {
        // Only the header now: the pixels wait for the first renderer that draws them.
        texture = Texture::createDeferred(name, w, h, [path](Image& out) {
            std::string failed;
            if (ImageDecoder::decodeFile(path, out, failed)) return true;
            log("texture: cannot decode %s: %s", path.c_str(), failed.c_str());
            return false;
        });
    } else {
        files.reportOnce("texture: cannot load \"" + name + "\": " + why);
    }
    if (!texture) texture = Texture::createEmpty(name);
    texture->retain();
    textures_[name] = texture;
    return texture;
}

std::size_t TextureCache::decodedCount() const {
    std::size_t n = 0;
    for (const auto& [name, texture] : textures_)
        if (texture->decoded() && !texture->empty()) ++n;
    return n;
}

void TextureCache::addTexture(const std::string& name, Texture* texture) {
    if (texture) assignRetained(textures_[name], texture);
}

Texture* TextureCache::getTextureForKey(const std::string& name) const {
    auto it = textures_.find(name);
    return it == textures_.end() ? nullptr : it->second;
}

void TextureCache::removeTextureForKey(const std::string& name) {
    auto it = textures_.find(name);
    if (it == textures_.end()) return;
    Texture* texture = it->second;
    textures_.erase(it);
    texture->release();
}

void TextureCache::removeUnusedTextures() {
    std::vector<Texture*> unused;
    for (auto it = textures_.begin(); it != textures_.end();) {
        // A count of 1 is the cache's own reference. A texture used by one SpriteFrame has at
        // least 2 and stays.
        if (it->second->referenceCount() == 1) {
            unused.push_back(it->second);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
    // Released only after the walk, so no texture is destroyed while the map is being iterated.
    for (Texture* t : unused) t->release();
}

void TextureCache::removeAllTextures() {
    auto all = std::move(textures_);
    textures_.clear();
    for (auto& [name, texture] : all) texture->release();
}

}  // namespace engine
