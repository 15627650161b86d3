#include "engine/render/sdl/SoftwareCompositor.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace engine {

namespace {
// x / 255 rounded, for x up to 255 * 255 + 255.
inline uint32_t div255(uint32_t x) {
    x += 0x80;
    return (x + (x >> 8)) >> 8;
}

// The part of `rect` at (x, y) that lies inside `dst`; false if none. `sx`,
// `sy` say how far the part starts into the rectangle.
bool clip(const SDL_Surface* dst, int& x, int& y, int& w, int& h, int& sx, int& sy) {
    sx = std::max(0, -x), sy = std::max(0, -y);
    x += sx, y += sy, w -= sx, h -= sy;
    w = std::min(w, dst->w - x), h = std::min(h, dst->h - y);
    return w > 0 && h > 0;
}

inline uint32_t blendOver(uint32_t src, uint32_t alpha, uint32_t dst) {
    const uint32_t inv = 255 - alpha;
    // Red and blue side by side in 16-bit lanes, then green, then alpha.
    uint32_t rb = (src & 0x00FF00FF) * alpha + (dst & 0x00FF00FF) * inv + 0x00800080;
    rb = ((rb + ((rb >> 8) & 0x00FF00FF)) >> 8) & 0x00FF00FF;
    const uint32_t g = div255(((src >> 8) & 0xFF) * alpha + ((dst >> 8) & 0xFF) * inv);
    const uint32_t a = alpha + div255((dst >> 24) * inv);
    return (a << 24) | (g << 8) | rb;
}

inline uint32_t tinted(uint32_t p, SoftwareCompositor::Tint t) {
    const uint32_t a = div255((p >> 24) * t.a), r = div255(((p >> 16) & 0xFF) * t.r),
                   g = div255(((p >> 8) & 0xFF) * t.g), b = div255((p & 0xFF) * t.b);
    return (a << 24) | (r << 16) | (g << 8) | b;
}

// One row: `n` pixels of `s` (`step` 1), or its first pixel `n` times (`step`
// 0), each modulated by `tint` unless it is white, blended over `d` (the whole
// formula on every pixel gives the same result as the shortcuts for alpha 0 and 255).
void blendRow(const uint32_t* s, int step, uint32_t* d, int n, SoftwareCompositor::Tint tint) {
    const bool white = tint.white();
    int i = 0;
#ifdef __SSE2__
    const __m128i zero = _mm_setzero_si128(), alphaMask = _mm_set1_epi32(int(0xFF000000u));
    const __m128i full = _mm_set1_epi16(255), half = _mm_set1_epi16(0x80);
    const __m128i tints =
        _mm_set_epi16(tint.a, tint.r, tint.g, tint.b, tint.a, tint.r, tint.g, tint.b);
    auto div255 = [&](__m128i t) {
        t = _mm_add_epi16(t, half);
        return _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
    };
    // Two pixels in 16-bit lanes: src * a + dst * (255 - a), divided by 255 and
    // rounded; the source's alpha lane is taken as 255 so that the result's is
    // a + dst * (255 - a) / 255.
    auto two = [&](__m128i src, __m128i dst) {
        if (!white) src = div255(_mm_mullo_epi16(src, tints));
        __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(src, 0xFF), 0xFF);
        __m128i inv = _mm_sub_epi16(full, a);
        src = _mm_or_si128(src, _mm_set_epi16(255, 0, 0, 0, 255, 0, 0, 0));
        return div255(_mm_add_epi16(_mm_mullo_epi16(src, a), _mm_mullo_epi16(dst, inv)));
    };
    for (; i + 4 <= n; i += 4) {
        const __m128i src = step ? _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i))
                                 : _mm_set1_epi32(int(s[0]));
        const __m128i alpha = _mm_and_si128(src, alphaMask);
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(alpha, zero)) == 0xFFFF) continue;
        __m128i* out = reinterpret_cast<__m128i*>(d + i);
        if (white && _mm_movemask_epi8(_mm_cmpeq_epi32(alpha, alphaMask)) == 0xFFFF) {
            _mm_storeu_si128(out, src);
            continue;
        }
        const __m128i dst = _mm_loadu_si128(out);
        const __m128i lo = two(_mm_unpacklo_epi8(src, zero), _mm_unpacklo_epi8(dst, zero));
        const __m128i hi = two(_mm_unpackhi_epi8(src, zero), _mm_unpackhi_epi8(dst, zero));
        _mm_storeu_si128(out, _mm_packus_epi16(lo, hi));
    }
#endif
    for (; i < n; ++i) {
        const uint32_t p = white ? s[i * step] : tinted(s[i * step], tint), a = p >> 24;
        if (a == 255)
            d[i] = p;
        else if (a)
            d[i] = blendOver(p, a, d[i]);
    }
}

inline uint32_t* row(SDL_Surface* s, int y) {
    return reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch);
}
inline const uint32_t* row(const SDL_Surface* s, int y) {
    return reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch);
}
}  // namespace

uint32_t SoftwareCompositor::over(uint32_t src, uint32_t alpha, uint32_t dst) {
    return blendOver(src, alpha, dst);
}

uint32_t SoftwareCompositor::modulate(uint32_t p, Tint t) {
    return tinted(p, t);
}

void SoftwareCompositor::blit(const SDL_Surface* src, const SDL_Rect& from, SDL_Surface* dst, int x,
                              int y, Tint tint, bool opaque) {
    int w = from.w, h = from.h, sx = 0, sy = 0;
    if (!clip(dst, x, y, w, h, sx, sy)) return;
    const bool white = tint.white();
    const bool copy = opaque && tint.a == 255;
    for (int j = 0; j < h; ++j) {
        const uint32_t* s = row(src, from.y + sy + j) + from.x + sx;
        uint32_t* d = row(dst, y + j) + x;
        if (copy && white)
            std::memcpy(d, s, std::size_t(w) * 4);
        else
            blendRow(s, 1, d, w, tint);
    }
}

void SoftwareCompositor::fill(SDL_Surface* dst, const SDL_Rect& rect, Tint colour) {
    int x = rect.x, y = rect.y, w = rect.w, h = rect.h, sx = 0, sy = 0;
    if (colour.a == 0 || !clip(dst, x, y, w, h, sx, sy)) return;
    const uint32_t p = (uint32_t(colour.a) << 24) | (uint32_t(colour.r) << 16) |
                       (uint32_t(colour.g) << 8) | colour.b;
    for (int j = 0; j < h; ++j) {
        uint32_t* d = row(dst, y + j) + x;
        if (colour.a == 255)
            std::fill(d, d + w, p);
        else
            blendRow(&p, 0, d, w, Tint{});
    }
}

}  // namespace engine
