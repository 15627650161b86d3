#include "engine/render/sdl/SoftwareCompositor.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

using engine::SoftwareCompositor;
using Tint = SoftwareCompositor::Tint;

namespace {

SDL_Surface* surface(int w, int h) {
    return SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
}

uint32_t& at(SDL_Surface* s, int x, int y) {
    return reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch)[x];
}

// Pixels of every alpha and colour over a background of varied pixels.
void paint(SDL_Surface* s, uint32_t seed) {
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x) {
            seed = seed * 1664525u + 1013904223u;
            uint32_t a = (seed >> 24) % 5 == 0 ? 0 : (seed >> 24) % 5 == 1 ? 255 : seed >> 24;
            at(s, x, y) = (a << 24) | (seed & 0x00FFFFFF);
        }
}

// Channel by channel within three steps: SDL divides by 256 where we divide
// by 255 and round, so its blends come out up to three steps darker.
bool close(uint32_t a, uint32_t b) {
    for (int shift : {0, 8, 16, 24})
        if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > 3) return false;
    return true;
}

TEST(SoftwareCompositorTest, OverRoundsTheBlendFormula) {
    struct Case {
        uint32_t src, alpha, dst, want;
    };
    const Case cases[] = {
        {0xFFFF0000, 255, 0xFF0000FF, 0xFFFF0000},  // opaque replaces
        {0x00FF0000, 0, 0xFF0000FF, 0xFF0000FF},    // clear keeps
        {0x80FF0000, 128, 0xFF0000FF, 0xFF80007F},  // half red over blue
        {0x80FFFFFF, 128, 0x00000000, 0x80808080},  // over nothing: alpha is the source's
        {0x01FFFFFF, 1, 0xFF000000, 0xFF010101},    // faintest
        {0xFE000000, 254, 0xFFFFFFFF, 0xFF010101},  // almost opaque
        {0x40204060, 64, 0x80C0A080, 0xA0988878},   // both translucent
    };
    for (const Case& c : cases)
        EXPECT_EQ(SoftwareCompositor::over(c.src, c.alpha, c.dst), c.want)
            << std::hex << c.src << " over " << c.dst;
    EXPECT_EQ(SoftwareCompositor::modulate(0x80FF8040, Tint{128, 255, 0, 128}), 0x40808000u);
}

// Rows of any length blend pixel for pixel as over() does, whichever way a
// row is worked through (several pixels at a time, or one).
TEST(SoftwareCompositorTest, RowsBlendExactlyAsOnePixelDoes) {
    for (Tint tint : {Tint{}, Tint{200, 100, 255, 150}}) {
        for (int width : {1, 3, 4, 7, 37}) {
            SDL_Surface* src = surface(width, 3);
            SDL_Surface* dst = surface(width, 3);
            paint(src, 11u + uint32_t(width));
            paint(dst, 5u);
            SDL_Surface* before = SDL_DuplicateSurface(dst);
            SoftwareCompositor::blit(src, SDL_Rect{0, 0, width, 3}, dst, 0, 0, tint, false);
            for (int y = 0; y < 3; ++y)
                for (int x = 0; x < width; ++x) {
                    const uint32_t p = SoftwareCompositor::modulate(at(src, x, y), tint);
                    ASSERT_EQ(at(dst, x, y), SoftwareCompositor::over(p, p >> 24, at(before, x, y)))
                        << "width " << width << " tint alpha " << int(tint.a) << " pixel " << x
                        << "," << y;
                }
            SDL_FreeSurface(src);
            SDL_FreeSurface(dst);
            SDL_FreeSurface(before);
        }
    }
}

// The same pixels as SDL's own blended blit (but for rounding), clipped at every edge.
TEST(SoftwareCompositorTest, BlitMatchesSdlsBlendAndClips) {
    SDL_Surface* src = surface(40, 30);
    paint(src, 7);
    struct Case {
        const char* what;
        SDL_Rect from;
        int x, y;
        Tint tint;
    };
    const Case cases[] = {
        {"inside", {0, 0, 40, 30}, 10, 12, Tint{}},
        {"part, over the left and top edges", {5, 4, 30, 20}, -7, -3, Tint{}},
        {"over the right and bottom edges", {0, 0, 40, 30}, 50, 40, Tint{}},
        {"tinted and faded", {0, 0, 40, 30}, 3, 3, Tint{200, 100, 255, 150}},
        {"wholly outside", {0, 0, 40, 30}, 80, 0, Tint{}},
    };
    for (const Case& c : cases) {
        SDL_Surface* mine = surface(64, 48);
        paint(mine, 99);
        SDL_Surface* sdls = SDL_DuplicateSurface(mine);
        SoftwareCompositor::blit(src, c.from, mine, c.x, c.y, c.tint, false);
        SDL_SetSurfaceBlendMode(src, SDL_BLENDMODE_BLEND);
        SDL_SetSurfaceColorMod(src, c.tint.r, c.tint.g, c.tint.b);
        SDL_SetSurfaceAlphaMod(src, c.tint.a);
        SDL_Rect from = c.from, to{c.x, c.y, 0, 0};
        SDL_BlitSurface(src, &from, sdls, &to);
        int differing = 0;
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 64; ++x) differing += !close(at(mine, x, y), at(sdls, x, y));
        EXPECT_EQ(differing, 0) << c.what;
        SDL_FreeSurface(mine);
        SDL_FreeSurface(sdls);
    }
    SDL_FreeSurface(src);
}

TEST(SoftwareCompositorTest, OpaqueBlitCopiesAndFillBlendsWithinTheSurface) {
    SDL_Surface* src = surface(8, 8);
    SDL_FillRect(src, nullptr, 0xFF102030);
    SDL_Surface* dst = surface(16, 16);
    SDL_FillRect(dst, nullptr, 0x00000000);
    SoftwareCompositor::blit(src, SDL_Rect{0, 0, 8, 8}, dst, 12, -4, Tint{}, true);
    EXPECT_EQ(at(dst, 12, 0), 0xFF102030u);
    EXPECT_EQ(at(dst, 15, 3), 0xFF102030u);
    EXPECT_EQ(at(dst, 11, 0), 0u);
    EXPECT_EQ(at(dst, 12, 4), 0u);
    // Faded by the tint, an opaque picture blends after all.
    SoftwareCompositor::blit(src, SDL_Rect{0, 0, 8, 8}, dst, 0, 8, Tint{255, 255, 255, 128}, true);
    EXPECT_EQ(at(dst, 0, 8), 0x80081018u);

    SDL_FillRect(dst, nullptr, 0xFF0000FF);
    SoftwareCompositor::fill(dst, SDL_Rect{-5, 10, 30, 30}, Tint{255, 0, 0, 128});
    EXPECT_EQ(at(dst, 0, 10), 0xFF80007Fu);
    EXPECT_EQ(at(dst, 15, 15), 0xFF80007Fu);
    EXPECT_EQ(at(dst, 0, 9), 0xFF0000FFu);
    SoftwareCompositor::fill(dst, SDL_Rect{0, 0, 2, 2}, Tint{1, 2, 3, 255});
    EXPECT_EQ(at(dst, 1, 1), 0xFF010203u);
    SDL_FreeSurface(src);
    SDL_FreeSurface(dst);
}

}  // namespace
