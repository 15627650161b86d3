#pragma once

#include <GLES2/gl2.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>

namespace engine {

class GlStateCache;
class Texture;

// The GL copies of the engine's textures. Each copy keeps its source texture
// alive (retained) so that after a context loss reloadAll() can upload every
// copy again from the pixels it came from; copies not drawn for a while are
// dropped, and with them the reference.
class GlTextureStore {
public:
    // Ten seconds of frames: long enough that a fighter's sheet walking off
    // screen and back is not uploaded again, short enough that textures the
    // game let go of do not linger.
    static constexpr uint64_t EVICT_AFTER_FRAMES = 300;

    struct Use {
        GLuint name = 0;      // 0: the texture cannot be drawn (empty, too large, failed upload)
        bool opaque = false;  // every pixel has alpha 255
    };

    explicit GlTextureStore(GlStateCache& state) : state_(state) {}
    GlTextureStore(const GlTextureStore&) = delete;
    GlTextureStore& operator=(const GlTextureStore&) = delete;
    // Releases the sources; the GL names are left to destroyAll(), which
    // needs the context.
    ~GlTextureStore();

    // The up-to-date GL copy of `texture`, uploaded when it is new or its
    // revision moved.
    Use use(const Texture* texture, uint64_t frame);
    // A GL texture of `texture`'s size for a framebuffer to draw into: its
    // copy when it has one of that size, a new blank one otherwise.
    GLuint drawTarget(const Texture* texture, uint64_t frame);
    // Binds `name`, the copy of the texture with id `id`, sampled linearly
    // (`smooth`) or by the nearest texel.
    void bindFiltered(uint64_t id, GLuint name, bool smooth);
    // `texture`'s pixels were just replaced with what its drawTarget() holds:
    // the copy is current without an upload.
    void markCurrent(const Texture* texture, bool opaque);

    // The context was lost with every GL name in it: uploads every copy again
    // from its source, in the current context.
    void reloadAll();
    void evictUnused(uint64_t frame);
    // Deletes every GL copy (the context must be current) and lets go of the sources.
    void destroyAll();

    std::size_t size() const { return entries_.size(); }
    // Uploads of pixels to GL since the store was made.
    std::size_t uploads() const { return uploads_; }

private:
    struct Entry {
        Texture* source = nullptr;  // retained
        GLuint name = 0;
        uint64_t revision = 0;
        uint64_t lastUsedFrame = 0;
        int width = 0, height = 0;
        bool opaque = false;
        bool refused = false;  // this revision could not be uploaded (said once)
        bool smooth = true;    // the copy's filter: linear, or the nearest texel
    };
    Entry& entryFor(const Texture* texture, uint64_t frame);
    void upload(Entry& entry);
    GLuint allocate(Entry& entry, int width, int height, const void* pixels);
    void drop(Entry& entry);
    int maxSize();

    GlStateCache& state_;
    std::unordered_map<uint64_t, Entry> entries_;
    std::size_t uploads_ = 0;
    int maxSize_ = 0;
    uint64_t maxSizeGeneration_ = 0;
};

}  // namespace engine
