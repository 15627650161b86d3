#include "engine/render/gl/GlAtlas.h"

#include <algorithm>
#include <cstring>

#include "engine/render/gl/GlBgra.h"
#include "engine/render/gl/GlStateCache.h"

namespace engine {

namespace {
// A shelf or a given-back slot takes an image up to this much shorter than
// itself: more would leave its rows empty for good.
bool tallEnough(int have, int need) {
    return have >= need && have <= need + need / 4 + 2;
}
// A given-back slot wider than an image by at least this much is split, the
// rest given back again.
constexpr int MIN_SPLIT = 8;
}  // namespace

void GlAtlas::setPageSize(int size) {
    if (pages_.empty()) pageSize_ = std::max(size, 0);
}

void GlAtlas::setFormat(GLenum format) {
    if (pages_.empty()) format_ = format;
}

bool GlAtlas::accepts(int width, int height) const {
    const int most = pageSize_ / 2;
    return width > 0 && height > 0 && width + 2 * BORDER <= most && height + 2 * BORDER <= most;
}

GlAtlas::Slot GlAtlas::allocate(int width, int height) {
    Slot slot;
    if (!accepts(width, height)) return slot;
    const int w = width + 2 * BORDER, h = height + 2 * BORDER;
    for (std::size_t p = 0; p < pages_.size(); ++p)
        if (place(pages_[p], int(p), w, h, slot)) return slot;
    refused_ = refused_ || !pages_.empty();
    if (pages_.size() == MAX_PAGES) return slot;
    addPage();
    place(pages_.back(), int(pages_.size() - 1), w, h, slot);
    return slot;
}

bool GlAtlas::place(Page& page, int index, int w, int h, Slot& out) {
    // A slot given back first: the smallest that takes the image.
    auto best = page.freed.end();
    for (auto it = page.freed.begin(); it != page.freed.end(); ++it)
        if (it->w >= w && tallEnough(it->h, h) &&
            (best == page.freed.end() || it->w * it->h < best->w * best->h))
            best = it;
    if (best != page.freed.end()) {
        out = *best;
        if (best->w - w >= MIN_SPLIT) {
            out.w = w;
            best->x += w;
            best->w -= w;
        } else {
            page.freed.erase(best);
        }
        page.live += long(out.w) * out.h;
        return true;
    }
    // Then the lowest shelf of about its height with room left.
    Shelf* shelf = nullptr;
    for (Shelf& s : page.shelves)
        if (tallEnough(s.height, h) && pageSize_ - s.used >= w &&
            (!shelf || s.height < shelf->height))
            shelf = &s;
    if (!shelf) {
        if (pageSize_ - page.top < h) return false;
        page.shelves.push_back(Shelf{page.top, h, 0});
        page.top += h;
        shelf = &page.shelves.back();
    }
    out = Slot{index, shelf->used, shelf->y, w, shelf->height};
    shelf->used += w;
    page.live += long(out.w) * out.h;
    return true;
}

void GlAtlas::addPage() {
    Page page;
    page.name = state_.createTexture();
    glTexImage2D(GL_TEXTURE_2D, 0, GLint(format_), pageSize_, pageSize_, 0, format_,
                 GL_UNSIGNED_BYTE, nullptr);
    pages_.push_back(std::move(page));
}

void GlAtlas::free(const Slot& slot) {
    if (!slot.placed() || std::size_t(slot.page) >= pages_.size()) return;
    Page& page = pages_[std::size_t(slot.page)];
    page.live -= long(slot.w) * slot.h;
    page.freed.push_back(slot);
    if (page.live == 0) {  // nothing left on it: all of it is free again
        page.shelves.clear();
        page.freed.clear();
        page.top = 0;
    }
}

void GlAtlas::releaseEmptyPages() {
    // Only from the end, so that every slot keeps its page number; the first
    // page stays for the next screen's images.
    while (pages_.size() > 1 && pages_.back().live == 0) {
        state_.forgetTexture(pages_.back().name);
        glDeleteTextures(1, &pages_.back().name);
        pages_.pop_back();
    }
}

void GlAtlas::write(const Slot& slot, int width, int height, const uint8_t* rgba) {
    if (!slot.placed()) return;
    // Rows -1 and `height` repeat the first and last; each row's first and
    // last texel are repeated left and right.
    const int w = width + 2 * BORDER, h = height + 2 * BORDER;
    const std::size_t rowBytes = std::size_t(width) * 4, framedRow = std::size_t(w) * 4;
    framed_.resize(framedRow * std::size_t(h));
    for (int y = 0; y < h; ++y) {
        const int from = std::clamp(y - BORDER, 0, height - 1);
        const uint8_t* src = rgba + std::size_t(from) * rowBytes;
        uint8_t* dst = framed_.data() + std::size_t(y) * framedRow;
        for (int b = 0; b < BORDER; ++b) {
            std::memcpy(dst + std::size_t(b) * 4, src, 4);
            std::memcpy(dst + framedRow - std::size_t(b + 1) * 4, src + rowBytes - 4, 4);
        }
        std::memcpy(dst + std::size_t(BORDER) * 4, src, rowBytes);
    }
    if (format_ != GL_RGBA) rgbaToBgra(framed_.data(), std::size_t(w) * h, framed_.data());
    state_.bindTexture(pageName(slot.page));
    glTexSubImage2D(GL_TEXTURE_2D, 0, slot.x, slot.y, w, h, format_, GL_UNSIGNED_BYTE,
                    framed_.data());
}

long GlAtlas::liveArea() const {
    long area = 0;
    for (const Page& p : pages_) area += p.live;
    return area;
}

long GlAtlas::consumedArea() const {
    long area = 0;
    for (const Page& p : pages_)
        for (const Shelf& s : p.shelves) area += long(s.used) * s.height;
    return area;
}

bool GlAtlas::wantsRepack() const {
    return refused_ && liveArea() * 4 < consumedArea() * 3;
}

void GlAtlas::clearSlots() {
    for (Page& p : pages_) {
        p.shelves.clear();
        p.freed.clear();
        p.top = 0;
        p.live = 0;
    }
    refused_ = false;
}

void GlAtlas::forgetPages() {
    pages_.clear();
    refused_ = false;
}

void GlAtlas::destroy() {
    for (Page& p : pages_) {
        state_.forgetTexture(p.name);
        glDeleteTextures(1, &p.name);
    }
    forgetPages();
}

}  // namespace engine
