#pragma once

#include <GLES2/gl2.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/gl/GlAtlas.h"

namespace engine {

class GlStateCache;
class Texture;

// The GL copies of the engine's textures. Small images share atlas pages
// (see GlAtlas), so that quads of different ones can be drawn in one call;
// the others, and render targets, have a GL texture of their own. Each copy
// keeps its source texture alive (retained) so that after a context loss
// reloadAll() can upload every copy again from the pixels it came from;
// copies not drawn for a while are dropped, and with them the reference and
// their place in the atlas. Where the context takes BGRA textures
// (GL_EXT_texture_format_BGRA8888, asked of each new context) the copies are
// BGRA, the order a software rasteriser's own framebuffer has, which lets it
// copy texels instead of converting each; elsewhere they are RGBA.
class GlTextureStore {
public:
    // Ten seconds of frames: long enough that a fighter's sheet walking off
    // screen and back is not uploaded again, short enough that textures the
    // game let go of do not linger.
    static constexpr uint64_t EVICT_AFTER_FRAMES = 300;

    // How a texture is drawn: the GL texture to bind, and where the image
    // lies in it (texture coordinates u, v of the image map to
    // u0 + u * du, v0 + v * dv).
    struct Use {
        GLuint name = 0;      // 0: the texture cannot be drawn (empty, too large, failed upload)
        bool opaque = false;  // every pixel has alpha 255
        float u0 = 0, v0 = 0, du = 1, dv = 1;
    };

    explicit GlTextureStore(GlStateCache& state) : state_(state), atlas_(state) {}
    GlTextureStore(const GlTextureStore&) = delete;
    GlTextureStore& operator=(const GlTextureStore&) = delete;
    // Releases the sources; the GL names are left to destroyAll(), which
    // needs the context.
    ~GlTextureStore();

    // The up-to-date GL copy of `texture`, uploaded when it is new or its
    // revision moved.
    Use use(const Texture* texture, uint64_t frame);
    // A GL texture of `texture`'s size for a framebuffer to draw into: its
    // copy when it has one of that size and format, a new blank one
    // otherwise. Such a texture stays out of the atlas from then on.
    GLuint drawTarget(const Texture* texture, uint64_t frame);
    // A framebuffer would not take a BGRA texture: render targets are RGBA
    // from now on in this context. False when they were already.
    bool refuseBgraTargets();
    // Whether copies in this context are BGRA.
    bool bgra();
    // Binds `name`, the copy of the texture with id `id` (its own texture or
    // its atlas page), sampled linearly (`smooth`) or by the nearest texel.
    void bindFiltered(uint64_t id, GLuint name, bool smooth);
    // `texture`'s pixels were just replaced with what its drawTarget() holds:
    // the copy is current without an upload.
    void markCurrent(const Texture* texture, bool opaque);

    // The context was lost with every GL name in it: uploads every copy again
    // from its source, in the current context, the atlas pages packed anew.
    void reloadAll();
    // Between frames: drops the copies not drawn for EVICT_AFTER_FRAMES, and
    // repacks the atlas when the room they left is scattered.
    void evictUnused(uint64_t frame);
    // Deletes every GL copy (the context must be current) and lets go of the sources.
    void destroyAll();

    // The largest atlas page (at most the GPU's limit), taken when the atlas
    // has no page; tests make it small to fill it, or 0 for no atlas.
    void setAtlasPageLimit(int size) { pageLimit_ = size; }
    // Whether copies may be BGRA where the context offers it (they are by
    // default); asked before the first upload, as the atlas page limit.
    void setBgraAllowed(bool allowed) {
        bgraAllowed_ = allowed;
        contextGeneration_ = 0;
    }
    const GlAtlas& atlas() const { return atlas_; }
    // Whether `texture`'s copy lies on an atlas page.
    bool inAtlas(const Texture* texture) const;

    std::size_t size() const { return entries_.size(); }
    // Uploads of pixels to GL since the store was made.
    std::size_t uploads() const { return uploads_; }
    // Times the atlas was packed anew to gather the room given back.
    std::size_t repacks() const { return repacks_; }

private:
    struct Entry {
        Texture* source = nullptr;  // retained
        GLuint name = 0;            // its own GL texture, if it is not in the atlas
        GlAtlas::Slot slot;
        uint64_t revision = 0;
        uint64_t lastUsedFrame = 0;
        int width = 0, height = 0;
        GLenum format = 0;  // of its own texture: GL_RGBA or BGRA_EXT_FORMAT
        bool opaque = false;
        bool refused = false;  // this revision could not be uploaded (said once)
        bool target = false;   // drawn into as a render target: never in the atlas
        bool smooth = true;    // its own texture's filter: linear, or the nearest texel
    };
    Entry& entryFor(const Texture* texture, uint64_t frame);
    void upload(Entry& entry);
    bool uploadToAtlas(Entry& entry, const uint8_t* pixels);
    GLuint allocate(Entry& entry, int width, int height, const uint8_t* pixels, GLenum format);
    // Deletes the entry's own GL texture, gives back its atlas slot, or both.
    void dropOwn(Entry& entry);
    void leaveAtlas(Entry& entry);
    void drop(Entry& entry);
    // Uploads every entry (or those the atlas takes) again, the tallest
    // first so that they fill the shelves closely.
    void uploadAllAnew(bool atlasOnly);
    // Packs every image the atlas takes into fresh shelves.
    void repack();
    // Learns what the current context offers, once each generation.
    void checkContext();
    int maxSize();

    GlStateCache& state_;
    GlAtlas atlas_;
    std::unordered_map<uint64_t, Entry> entries_;
    std::size_t uploads_ = 0;
    std::size_t repacks_ = 0;
    std::vector<uint8_t> swizzled_;  // scratch for BGRA uploads
    int maxSize_ = 0;
    bool bgraAllowed_ = true, bgra_ = false, bgraTargets_ = false;
    uint64_t contextGeneration_ = 0;
    int pageLimit_ = GlAtlas::PAGE_LIMIT;
};

}  // namespace engine
