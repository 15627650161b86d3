#pragma once

#include <string>
#include <unordered_map>

namespace engine {

class Texture;

// Textures by name, found through FileUtils. Loading reads an image's size
// from its header; its pixels are decoded when a renderer first draws it
// (see Texture). A name that cannot be loaded logs one line and maps to an
// empty texture, which is cached like any other.
class TextureCache {
public:
    static TextureCache& instance();
    ~TextureCache();

    // Never null. The cache holds one reference.
    Texture* addImage(const std::string& name);
    // Puts a texture made elsewhere (generated art, render targets) under `name`.
    void addTexture(const std::string& name, Texture* texture);
    Texture* getTextureForKey(const std::string& name) const;  // null if not cached
    void removeTextureForKey(const std::string& name);
    // Drops textures that only the cache holds.
    void removeUnusedTextures();
    void removeAllTextures();
    std::size_t size() const { return textures_.size(); }
    // Cached textures whose pixels are in memory (empty ones not counted).
    std::size_t decodedCount() const;

private:
    TextureCache() = default;
    std::unordered_map<std::string, Texture*> textures_;  // retained
};

}  // namespace engine
