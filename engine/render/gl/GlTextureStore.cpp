#include "engine/render/gl/GlTextureStore.h"

#include "engine/base/Log.h"
#include "engine/render/Texture.h"
#include "engine/render/gl/GlStateCache.h"

namespace engine {

namespace {
bool allOpaque(const uint8_t* rgba, int width, int height) {
    const size_t bytes = size_t(width) * size_t(height) * 4;
    for (size_t i = 3; i < bytes; i += 4)
        if (rgba[i] != 255) return false;
    return true;
}
}  // namespace

GlTextureStore::~GlTextureStore() {
    for (auto& [id, e] : entries_) e.source->release();
}

GlTextureStore::Entry& GlTextureStore::entryFor(const Texture* texture, uint64_t frame) {
    Entry& e = entries_[texture->id()];
    if (!e.source) {
        // Retained through the store's own reference count, which is not part
        // of what the texture shows.
        e.source = const_cast<Texture*>(texture);
        e.source->retain();
    }
    e.lastUsedFrame = frame;
    return e;
}

int GlTextureStore::maxSize() {
    if (maxSizeGeneration_ != state_.generation()) {
        GLint size = 0;
        glGetIntegerv(GL_MAX_TEXTURE_SIZE, &size);
        maxSize_ = size;
        maxSizeGeneration_ = state_.generation();
    }
    return maxSize_;
}

GLuint GlTextureStore::allocate(Entry& e, int width, int height, const void* pixels) {
    if (!e.name) {
        glGenTextures(1, &e.name);
        state_.bindTexture(e.name);
        // Images are not powers of two: GLES 2.0 samples those only clamped
        // and without mipmaps.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        e.smooth = true;
    } else {
        state_.bindTexture(e.name);
    }
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    e.width = width;
    e.height = height;
    return e.name;
}

// The one place that reads a texture's pixels.
void GlTextureStore::upload(Entry& e) {
    const Texture& t = *e.source;
    e.revision = t.revision();
    e.refused = false;
    const int w = t.pixelsWide(), h = t.pixelsHigh();
    const uint8_t* pixels = t.pixels();
    if (!pixels || w <= 0 || h <= 0) {
        e.refused = true;
        return;
    }
    if (w > maxSize() || h > maxSize()) {
        log("gl: texture %s is %dx%d, more than this GPU's limit of %d; it is not drawn",
            t.name().c_str(), w, h, maxSize());
        drop(e);
        e.refused = true;
        return;
    }
    // Rows are packed (width * 4 bytes), as GLES 2.0 wants them.
    allocate(e, w, h, pixels);
    e.opaque = allOpaque(pixels, w, h);
    ++uploads_;
}

GlTextureStore::Use GlTextureStore::use(const Texture* texture, uint64_t frame) {
    Entry& e = entryFor(texture, frame);
    if (e.revision != texture->revision()) upload(e);
    if (e.refused) return {};
    return Use{e.name, e.opaque};
}

GLuint GlTextureStore::drawTarget(const Texture* texture, uint64_t frame) {
    Entry& e = entryFor(texture, frame);
    const int w = texture->pixelsWide(), h = texture->pixelsHigh();
    if (e.name && e.width == w && e.height == h) return e.name;
    e.revision = 0;  // blank, not the source's pixels yet
    return allocate(e, w, h, nullptr);
}

void GlTextureStore::bindFiltered(uint64_t id, GLuint name, bool smooth) {
    state_.bindTexture(name);
    auto it = entries_.find(id);
    if (it == entries_.end() || it->second.smooth == smooth) return;
    const GLint filter = smooth ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    it->second.smooth = smooth;
}

void GlTextureStore::markCurrent(const Texture* texture, bool opaque) {
    auto it = entries_.find(texture->id());
    if (it == entries_.end()) return;
    it->second.revision = texture->revision();
    it->second.opaque = opaque;
    it->second.refused = false;
}

void GlTextureStore::reloadAll() {
    maxSizeGeneration_ = 0;
    for (auto& [id, e] : entries_) {
        e.name = 0;  // died with the old context
        upload(e);
    }
}

void GlTextureStore::drop(Entry& e) {
    if (!e.name) return;
    state_.forgetTexture(e.name);
    glDeleteTextures(1, &e.name);
    e.name = 0;
}

void GlTextureStore::evictUnused(uint64_t frame) {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (frame - it->second.lastUsedFrame > EVICT_AFTER_FRAMES) {
            drop(it->second);
            it->second.source->release();
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

void GlTextureStore::destroyAll() {
    for (auto& [id, e] : entries_) {
        drop(e);
        e.source->release();
    }
    entries_.clear();
}

}  // namespace engine
