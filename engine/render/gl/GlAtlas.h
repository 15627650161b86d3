#pragma once

#include <GLES2/gl2.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class GlStateCache;

// Shared GL textures ("pages") that hold many small images side by side, so
// that quads of different images can go out in one draw call. Each image is
// framed by a border of its own edge texels repeated: linear filtering at the
// image's edge then samples what it would from a texture of its own clamped
// to its edge.
//
// A page is filled in shelves (rows of one height); a slot given back is
// remembered and handed to the next image it fits well, and a page too
// fragmented to be worth reusing is left to its owner to repack (see
// wantsRepack()). Pages are made when first needed, up to MAX_PAGES.
class GlAtlas {
public:
    static constexpr int BORDER = 1;
    static constexpr int MAX_PAGES = 4;
    // The largest page asked of GL; phones of the GLES 2.0 era sample
    // 2048 x 2048 textures, and one such page holds every small image of a
    // battle with room to spare.
    static constexpr int PAGE_LIMIT = 2048;

    // Where an image sits: its page, and the slot's outer rectangle (border
    // included) in texels.
    struct Slot {
        int page = -1;  // -1: not in the atlas
        int x = 0, y = 0, w = 0, h = 0;
        bool placed() const { return page >= 0; }
    };

    explicit GlAtlas(GlStateCache& state) : state_(state) {}
    GlAtlas(const GlAtlas&) = delete;
    GlAtlas& operator=(const GlAtlas&) = delete;

    // The side of every page made from now on; taken when no page exists.
    // 0 turns the atlas off.
    void setPageSize(int size);
    int pageSize() const { return pageSize_; }
    // The pages' texel order, GL_RGBA or BGRA_EXT_FORMAT (images are written
    // from RGBA either way); taken when no page exists.
    void setFormat(GLenum format);
    // Whether an image of `width` x `height` belongs in the atlas: no side,
    // border included, longer than half a page. That takes a battle's
    // backgrounds too (520 texels a side), which then join the ground's run;
    // a page still has room beside and below the largest.
    bool accepts(int width, int height) const;

    // A slot for an image of `width` x `height`, on a new page if the others
    // are full; an unplaced slot when every page is taken.
    Slot allocate(int width, int height);
    void free(const Slot& slot);
    // Writes the image (`width` x `height`, packed RGBA rows, top first) and
    // its border into `slot`.
    void write(const Slot& slot, int width, int height, const uint8_t* rgba);

    GLuint pageName(int page) const { return pages_[std::size_t(page)].name; }
    // The page's filter as last set: linear (true) or the nearest texel.
    bool& pageSmooth(int page) { return pages_[std::size_t(page)].smooth; }
    std::size_t pages() const { return pages_.size(); }
    // Texels in use by images and their borders, and texels the shelves have
    // passed over (in use or given back), over every page.
    long liveArea() const;
    long consumedArea() const;
    // True once an image found no room on the pages it had, while a good
    // share of them is slots given back: repacking every image into fresh
    // shelves would make room.
    bool wantsRepack() const;

    // Forgets every slot; the pages' GL textures are kept for the repack
    // that follows.
    void clearSlots();
    // Deletes the last pages while nothing is on them.
    void releaseEmptyPages();
    // The context is gone with every page in it: forgets them without GL.
    void forgetPages();
    // Deletes every page (the context must be current).
    void destroy();

private:
    struct Shelf {
        int y = 0, height = 0, used = 0;  // used: texels from the left taken
    };
    struct Page {
        GLuint name = 0;
        std::vector<Shelf> shelves;
        std::vector<Slot> freed;  // slots given back, reused whole
        int top = 0;              // the first row no shelf holds
        long live = 0;            // texels of slots in use
        bool smooth = true;
    };
    bool place(Page& page, int index, int w, int h, Slot& out);
    void addPage();

    GlStateCache& state_;
    std::vector<Page> pages_;
    std::vector<uint8_t> framed_;  // an image with its border, as written
    int pageSize_ = PAGE_LIMIT;
    GLenum format_ = GL_RGBA;
    bool refused_ = false;  // an image found no room on the pages it had
};

}  // namespace engine
