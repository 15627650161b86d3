#include "engine/render/gl/GlTextureStore.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/base/Log.h"
#include "engine/render/Texture.h"
#include "engine/render/gl/GlBgra.h"
#include "engine/render/gl/GlStateCache.h"

namespace engine {

namespace {
bool allOpaque(const uint8_t* rgba, int width, int height) {
    const size_t bytes = size_t(width) * size_t(height) * 4;
    for (size_t i = 3; i < bytes; i += 4)
        if (rgba[i] != 255) return false;
    return true;
}
bool hasExtension(const char* name) {
    const auto* all = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    if (!all) return false;
    const std::size_t length = std::strlen(name);
    for (const char* at = std::strstr(all, name); at; at = std::strstr(at + length, name)) {
        const bool starts = at == all || at[-1] == ' ';
        const bool ends = at[length] == ' ' || at[length] == '\0';
        if (starts && ends) return true;
    }
    return false;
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

void GlTextureStore::checkContext() {
    if (contextGeneration_ == state_.generation()) return;
    GLint size = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &size);
    maxSize_ = size;
    bgra_ = bgraAllowed_ && hasExtension("GL_EXT_texture_format_BGRA8888");
    bgraTargets_ = bgra_;
    contextGeneration_ = state_.generation();
}

int GlTextureStore::maxSize() {
    checkContext();
    return maxSize_;
}

bool GlTextureStore::bgra() {
    checkContext();
    return bgra_;
}

bool GlTextureStore::refuseBgraTargets() {
    checkContext();
    const bool was = bgraTargets_;
    bgraTargets_ = false;
    return was;
}

GLuint GlTextureStore::allocate(Entry& e, int width, int height, const uint8_t* pixels,
                                GLenum format) {
    if (!e.name) {
        e.name = state_.createTexture();
        e.smooth = true;
    } else {
        state_.bindTexture(e.name);
    }
    if (format != GL_RGBA && pixels) {
        swizzled_.resize(std::size_t(width) * std::size_t(height) * 4);
        rgbaToBgra(pixels, std::size_t(width) * std::size_t(height), swizzled_.data());
        pixels = swizzled_.data();
    }
    glTexImage2D(GL_TEXTURE_2D, 0, GLint(format), width, height, 0, format, GL_UNSIGNED_BYTE,
                 pixels);
    e.width = width;
    e.height = height;
    e.format = format;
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
    atlas_.setPageSize(std::min(pageLimit_, maxSize()));
    const GLenum format = bgra() ? BGRA_EXT_FORMAT : GL_RGBA;
    atlas_.setFormat(format);
    if (uploadToAtlas(e, pixels)) {
        dropOwn(e);
    } else {
        // Rows are packed (width * 4 bytes), as GLES 2.0 wants them.
        allocate(e, w, h, pixels, format);
    }
    e.width = w;
    e.height = h;
    e.opaque = allOpaque(pixels, w, h);
    ++uploads_;
}

bool GlTextureStore::uploadToAtlas(Entry& e, const uint8_t* pixels) {
    const int w = e.source->pixelsWide(), h = e.source->pixelsHigh();
    if (e.target || !atlas_.accepts(w, h)) {
        leaveAtlas(e);
        return false;
    }
    // A new revision of the same size is written over the old one in place.
    if (!e.slot.placed() || e.width != w || e.height != h) {
        leaveAtlas(e);
        e.slot = atlas_.allocate(w, h);
        if (!e.slot.placed()) return false;  // every page is full: a texture of its own
    }
    atlas_.write(e.slot, w, h, pixels);
    return true;
}

GlTextureStore::Use GlTextureStore::use(const Texture* texture, uint64_t frame) {
    Entry& e = entryFor(texture, frame);
    if (e.revision != texture->revision()) upload(e);
    if (e.refused) return {};
    if (!e.slot.placed()) return Use{e.name, e.opaque};
    const float page = float(atlas_.pageSize());
    return Use{atlas_.pageName(e.slot.page),
               e.opaque,
               float(e.slot.x + GlAtlas::BORDER) / page,
               float(e.slot.y + GlAtlas::BORDER) / page,
               float(e.width) / page,
               float(e.height) / page};
}

bool GlTextureStore::inAtlas(const Texture* texture) const {
    auto it = entries_.find(texture->id());
    return it != entries_.end() && it->second.slot.placed();
}

GLuint GlTextureStore::drawTarget(const Texture* texture, uint64_t frame) {
    Entry& e = entryFor(texture, frame);
    e.target = true;
    leaveAtlas(e);
    const int w = texture->pixelsWide(), h = texture->pixelsHigh();
    checkContext();
    const GLenum format = bgraTargets_ ? BGRA_EXT_FORMAT : GL_RGBA;
    if (e.name && e.width == w && e.height == h && e.format == format) return e.name;
    e.revision = 0;  // blank, not the source's pixels yet
    return allocate(e, w, h, nullptr, format);
}

void GlTextureStore::bindFiltered(uint64_t id, GLuint name, bool smooth) {
    state_.bindTexture(name);
    auto it = entries_.find(id);
    if (it == entries_.end()) return;
    Entry& e = it->second;
    // Every image on a page shares the page's filter.
    bool& current = e.slot.placed() ? atlas_.pageSmooth(e.slot.page) : e.smooth;
    if (current == smooth) return;
    const GLint filter = smooth ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    current = smooth;
}

void GlTextureStore::markCurrent(const Texture* texture, bool opaque) {
    auto it = entries_.find(texture->id());
    if (it == entries_.end()) return;
    it->second.revision = texture->revision();
    it->second.opaque = opaque;
    it->second.refused = false;
}

void GlTextureStore::uploadAllAnew(bool atlasOnly) {
    std::vector<Entry*> order;
    order.reserve(entries_.size());
    for (auto& [id, e] : entries_)
        if (!atlasOnly || (!e.target && !e.refused && atlas_.accepts(e.width, e.height)))
            order.push_back(&e);
    // Tallest first, then in the order the textures were made: the same
    // packing every time.
    std::sort(order.begin(), order.end(), [](const Entry* a, const Entry* b) {
        if (a->source->pixelsHigh() != b->source->pixelsHigh())
            return a->source->pixelsHigh() > b->source->pixelsHigh();
        return a->source->id() < b->source->id();
    });
    for (Entry* e : order) upload(*e);
}

void GlTextureStore::reloadAll() {
    contextGeneration_ = 0;
    atlas_.forgetPages();
    for (auto& [id, e] : entries_) {
        e.name = 0;  // died with the old context
        e.slot = {};
        e.smooth = true;
    }
    uploadAllAnew(false);
}

void GlTextureStore::repack() {
    ++repacks_;
    atlas_.clearSlots();
    for (auto& [id, e] : entries_) e.slot = {};
    uploadAllAnew(true);
    atlas_.releaseEmptyPages();
}

void GlTextureStore::dropOwn(Entry& e) {
    if (!e.name) return;
    state_.forgetTexture(e.name);
    glDeleteTextures(1, &e.name);
    e.name = 0;
}

void GlTextureStore::leaveAtlas(Entry& e) {
    atlas_.free(e.slot);
    e.slot = {};
}

void GlTextureStore::drop(Entry& e) {
    dropOwn(e);
    leaveAtlas(e);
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
    atlas_.releaseEmptyPages();
    if (atlas_.wantsRepack()) repack();
}

void GlTextureStore::destroyAll() {
    for (auto& [id, e] : entries_) {
        dropOwn(e);
        e.source->release();
    }
    entries_.clear();
    atlas_.destroy();
}

}  // namespace engine
