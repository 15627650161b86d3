/*
 * Loads images into textures and keeps them by name, holding one reference to each. addImage()
 * returns the cached texture or loads it, and stores an empty one on failure, so a bad name is not
 * tried again until its entry is removed. The remove methods take entries out of the map before
 * releasing them.
 */
#include "engine/assets/TextureCache.h"

#include <SDL_image.h>

#include <vector>

#include "engine/assets/FileUtils.h"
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
    if (path.empty()) {
        files.reportMissing("texture", name);
    } else if (SDL_Surface* surface = IMG_Load(path.c_str())) {
        texture = Texture::createFromSurface(name, surface);
    } else {
        files.reportOnce("texture: cannot load \"" + name + "\": " + IMG_GetError());
    }
    // Covers a missing file, a failed decode and a texture without width alike.
    if (!texture || texture->pixelsWide() == 0) texture = Texture::createEmpty(name);
    texture->retain();
    textures_[name] = texture;
    return texture;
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
