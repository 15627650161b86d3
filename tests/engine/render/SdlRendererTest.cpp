#include "engine/render/sdl/SdlRenderer.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include "tests/support/TempDir.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <utility>

#include "engine/base/ReleasePool.h"
#include "engine/render/DrawList.h"
#include "engine/render/Texture.h"
#include "engine/render/sdl/OffscreenRenderer.h"
#include "engine/render/sdl/QuadVertices.h"
#include "tests/engine/render/PixelProbe.h"

using namespace engine;
using enginetest::near;
using enginetest::pixelAt;
using enginetest::rectQuad;

namespace {

constexpr Color4B RED{255, 0, 0, 255}, GREEN{0, 255, 0, 255}, BLUE{0, 0, 255, 255},
    WHITE{255, 255, 255, 255}, BLACK{0, 0, 0, 255};
constexpr Size DESIGN{960, 540};

// A 4x4 texture of 2x2 blocks: top row red, green; bottom row blue, white.
// (SDL's software triangles mis-sample textures of 2x2 pixels or less.)
Texture* quadrantTexture() {
    Texture* t = Texture::createBlank("quadrants", 4, 4);
    const Color4B cells[4] = {RED, GREEN, BLUE, WHITE};
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            Color4B c = cells[(y / 2) * 2 + x / 2];
            t->mutableImage().set(x, y, c);
        }
    }
    t->touch();
    return t;
}

class SdlRendererTest : public ::testing::Test {
protected:
    void TearDown() override { ReleasePool::current().drain(); }
    OffscreenRenderer out{960, 540};
    DrawList list;
};

TEST_F(SdlRendererTest, SolidQuadLandsWithYFlippedToPixels) {
    list.add(rectQuad(nullptr, Rect(100, 50, 200, 100), RED));  // design y 50..150
    out.draw(list, DESIGN, BLACK);
    SDL_Surface* s = out.surface();
    EXPECT_TRUE(near(pixelAt(s, 200, 540 - 100), RED));    // inside
    EXPECT_TRUE(near(pixelAt(s, 200, 540 - 200), BLACK));  // above it
    EXPECT_TRUE(near(pixelAt(s, 50, 540 - 100), BLACK));   // left of it
    EXPECT_EQ(out.outputSize(), Size(960, 540));
}

TEST_F(SdlRendererTest, ExactFitScalesEachAxisOnItsOwn) {
    OffscreenRenderer narrow(480, 1080);
    list.add(rectQuad(nullptr, Rect(480, 0, 480, 270), GREEN));  // right half, bottom half
    narrow.draw(list, DESIGN, BLACK);
    SDL_Surface* s = narrow.surface();
    EXPECT_TRUE(near(pixelAt(s, 360, 800), GREEN));
    EXPECT_TRUE(near(pixelAt(s, 120, 800), BLACK));
    EXPECT_TRUE(near(pixelAt(s, 360, 300), BLACK));
}

TEST_F(SdlRendererTest, TextureCoordinatesPutFirstImageRowAtTheTop) {
    Texture* t = quadrantTexture();
    list.add(rectQuad(t, Rect(0, 0, 960, 540)));
    out.draw(list, DESIGN, BLACK);
    SDL_Surface* s = out.surface();
    EXPECT_TRUE(near(pixelAt(s, 100, 100), RED, 24));
    EXPECT_TRUE(near(pixelAt(s, 860, 100), GREEN, 24));
    EXPECT_TRUE(near(pixelAt(s, 100, 440), BLUE, 24));
    EXPECT_TRUE(near(pixelAt(s, 860, 440), WHITE, 24));
}

TEST_F(SdlRendererTest, VertexColourModulatesAndAlphaBlends) {
    Texture* t = quadrantTexture();
    list.add(rectQuad(t, Rect(0, 0, 960, 540), Color4B{255, 255, 255, 128}));
    out.draw(list, DESIGN, BLACK);
    Color4B c = pixelAt(out.surface(), 860, 440);  // white at half alpha over black
    EXPECT_NEAR(c.r, 128, 10);
    list.clear();
    list.add(rectQuad(t, Rect(0, 0, 960, 540), Color4B{0, 255, 0, 255}));
    out.draw(list, DESIGN, BLACK);
    EXPECT_TRUE(near(pixelAt(out.surface(), 860, 440), GREEN, 24));  // white tinted green
}

TEST_F(SdlRendererTest, RunsOfOneTextureShareOneGeometryCall) {
    Texture* a = quadrantTexture();
    Texture* b = quadrantTexture();
    for (const Texture* t : {a, a, a, b, b, a}) list.add(rectQuad(t, Rect(0, 0, 10, 10)));
    out.draw(list, DESIGN, BLACK);
    EXPECT_EQ(out.lastGeometryCalls(), 3u);
}

TEST_F(SdlRendererTest, QuadsThatMissTheOutputAreNotSubmitted) {
    Texture* a = quadrantTexture();
    Texture* b = quadrantTexture();
    Texture* c = quadrantTexture();
    list.add(rectQuad(a, Rect(-300, 100, 200, 100)));  // left of the screen
    list.add(rectQuad(b, Rect(100, 540, 100, 100)));   // touching the top edge from above
    list.add(rectQuad(c, Rect(940, -20, 40, 40)));     // across the bottom-right corner
    list.add(rectQuad(a, Rect(0, 0, 960, 540), Color4B{255, 255, 255, 0}));  // faded out
    out.draw(list, DESIGN, BLACK);
    EXPECT_EQ(out.lastGeometryCalls(), 1u);
    EXPECT_FALSE(near(pixelAt(out.surface(), 950, 535), BLACK));  // the corner piece is drawn
}

TEST_F(SdlRendererTest, OnlyOpaqueTexturesAtFullOpacityAreCopiedWithoutBlending) {
    Texture* opaque = quadrantTexture();
    Texture* holed = quadrantTexture();
    holed->mutableImage().rgba[3] = 0;  // top-left pixel transparent
    holed->touch();
    struct Case {
        Texture* texture;
        uint8_t alpha;
        std::size_t opaqueCalls;
        uint8_t red, blue;  // the picture's red top-left over a blue background
    };
    for (Case c : {Case{opaque, 255, 1, 255, 0}, Case{opaque, 128, 0, 128, 127},
                   Case{holed, 255, 0, 0, 255}}) {
        list.clear();
        list.add(rectQuad(c.texture, Rect(0, 0, 960, 540), Color4B{255, 255, 255, c.alpha}));
        out.draw(list, DESIGN, BLUE);
        EXPECT_EQ(out.lastOpaqueCalls(), c.opaqueCalls) << int(c.alpha);
        EXPECT_NEAR(pixelAt(out.surface(), 20, 20).r, c.red, 10) << int(c.alpha);
        EXPECT_NEAR(pixelAt(out.surface(), 20, 20).b, c.blue, 10) << int(c.alpha);
    }
    // A run changes blending where the opacity changes: three calls for one texture.
    list.clear();
    for (uint8_t alpha : {255, 255, 100, 255})
        list.add(rectQuad(opaque, Rect(0, 0, 10, 10), Color4B{255, 255, 255, alpha}));
    out.draw(list, DESIGN, BLACK);
    EXPECT_EQ(out.lastGeometryCalls(), 3u);
    EXPECT_EQ(out.lastOpaqueCalls(), 2u);
}

// Mirrored and turned quads go to SDL upright, on a mirrored or turned copy
// of the image; the picture on screen must stay what the quad says.
TEST_F(SdlRendererTest, MirroredAndTurnedQuadsShowTheSamePicture) {
    Texture* t = quadrantTexture();
    struct Case {
        const char* what;
        int shift;     // corners rotated by this many places: quarter turns
        bool mirrorU;  // texture coordinates mirrored left to right
        int variant;
        Color4B tl, tr, bl, br;  // screen corners
    };
    const Case cases[] = {
        {"upright", 0, false, 0, RED, GREEN, BLUE, WHITE},
        {"mirrored", 0, true, 2, GREEN, RED, WHITE, BLUE},
        {"quarter turn", 1, false, 4 | 2, BLUE, RED, WHITE, GREEN},
        {"half turn", 2, false, 2 | 1, WHITE, BLUE, GREEN, RED},
    };
    for (const Case& c : cases) {
        DrawQuad q = rectQuad(t, Rect(0, 0, 960, 540));
        DrawQuad turned = q;
        for (int i = 0; i < 4; ++i) turned.corners[(i + c.shift) % 4] = q.corners[i];
        if (c.mirrorU)
            for (Vec2& uv : turned.uv) uv.x = 1 - uv.x;
        DrawQuad upright = turned;
        int variant = -1;
        EXPECT_TRUE(QuadVertices::makeUpright(upright, variant)) << c.what;
        EXPECT_EQ(variant, c.variant) << c.what;
        list.clear();
        list.add(turned);
        out.draw(list, DESIGN, BLACK);
        EXPECT_TRUE(near(pixelAt(out.surface(), 100, 100), c.tl, 24)) << c.what;
        EXPECT_TRUE(near(pixelAt(out.surface(), 860, 100), c.tr, 24)) << c.what;
        EXPECT_TRUE(near(pixelAt(out.surface(), 100, 440), c.bl, 24)) << c.what;
        EXPECT_TRUE(near(pixelAt(out.surface(), 860, 440), c.br, 24)) << c.what;
    }
    // A real rotation is left to SDL's triangles.
    DrawQuad tilted = rectQuad(t, Rect(100, 100, 200, 200));
    tilted.corners[2].x += 30;
    int variant = -1;
    EXPECT_FALSE(QuadVertices::makeUpright(tilted, variant));
}

TEST_F(SdlRendererTest, EmptyTextureDrawsNothing) {
    Texture* missing = Texture::createEmpty("missing.png");
    list.add(rectQuad(missing, Rect(0, 0, 960, 540)));
    out.draw(list, DESIGN, BLUE);
    EXPECT_TRUE(near(pixelAt(out.surface(), 480, 270), BLUE));
    EXPECT_EQ(out.lastGeometryCalls(), 0u);
}

TEST_F(SdlRendererTest, ChangedPixelsAreUploadedAgain) {
    Texture* t = quadrantTexture();
    list.add(rectQuad(t, Rect(0, 0, 960, 540)));
    out.draw(list, DESIGN, BLACK);
    t->mutableImage().fill(BLUE);
    t->touch();
    out.draw(list, DESIGN, BLACK);
    EXPECT_TRUE(near(pixelAt(out.surface(), 100, 100), BLUE));
    EXPECT_EQ(out.cachedTextureCount(), 1u);
}

TEST_F(SdlRendererTest, TexturesNotDrawnForAWhileLoseTheirCopy) {
    Texture* kept = quadrantTexture();
    Texture* dropped = quadrantTexture();
    list.add(rectQuad(kept, Rect(0, 0, 10, 10)));
    list.add(rectQuad(dropped, Rect(20, 0, 10, 10)));
    out.draw(list, DESIGN, BLACK);
    EXPECT_EQ(out.cachedTextureCount(), 2u);
    list.clear();
    list.add(rectQuad(kept, Rect(0, 0, 10, 10)));
    for (uint64_t frame = 0; frame < SdlRenderer::EVICT_AFTER_FRAMES; ++frame) {
        out.draw(list, DESIGN, BLACK);
        ASSERT_EQ(out.cachedTextureCount(), 2u) << frame;
    }
    out.draw(list, DESIGN, BLACK);
    EXPECT_EQ(out.cachedTextureCount(), 1u);
}

TEST_F(SdlRendererTest, RenderToTextureStoresTheImageUpsideDown) {
    Texture* target = Texture::createBlank("target", 40, 20);
    list.add(rectQuad(nullptr, Rect(0, 10, 40, 10), RED));  // top half in design
    ASSERT_TRUE(out.renderToTexture(list, Size(40, 20), target));
    const Image& s = target->image();
    EXPECT_TRUE(near(s.at(20, 15), RED));  // stored at the bottom rows
    EXPECT_EQ(s.at(20, 5).a, 0);           // the rest stays transparent
    EXPECT_GT(target->revision(), 1u);
}

TEST_F(SdlRendererTest, SavedPngReadsBackWithTheSameContent) {
    list.add(rectQuad(nullptr, Rect(0, 270, 960, 270), GREEN));
    out.draw(list, DESIGN, BLACK);
    testutil::TempDir dir;
    std::string path = dir.file("render_test.png");
    ASSERT_TRUE(out.savePng(path));
    SDL_Surface* back = IMG_Load(path.c_str());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->w, 960);
    EXPECT_TRUE(near(pixelAt(back, 10, 10), GREEN));
    EXPECT_TRUE(near(pixelAt(back, 10, 530), BLACK));
    SDL_FreeSurface(back);
    EXPECT_FALSE(out.savePng("/nonexistent-dir/x.png"));
}

// An image `n` x `n` of four quadrants: top row red, green; bottom row blue,
// white; the red one at alpha `redAlpha`.
Texture* quadrants(int n, uint8_t redAlpha = 255) {
    Texture* t = Texture::createBlank("quadrants-n", n, n);
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            Color4B c = (y < n / 2) ? (x < n / 2 ? RED : GREEN) : (x < n / 2 ? BLUE : WHITE);
            if (c == RED) c.a = redAlpha;
            t->mutableImage().set(x, y, c);
        }
    }
    t->touch();
    return t;
}

// A quad drawn at its image's own size is copied pixel for pixel wherever it
// lies: never stretched by a pixel lost to rounding (its far edges, past 512
// and 256, are rounded more coarsely than its near ones).
TEST_F(SdlRendererTest, QuadsAtTheirImageSizeLandOnWholePixelsUnstretched) {
    Texture* t = quadrants(8);
    for (int step = 0; step < 200; ++step) {
        const float x = 504.5f + 0.0373f * float(step), y = 248.5f + 0.0411f * float(step);
        list.clear();
        list.add(rectQuad(t, Rect(x, y, 8, 8)));
        out.draw(list, DESIGN, BLACK);
        // Each quadrant shows 4 x 4 pixels, within a pixel of where the quad lies.
        const int left = int(x), top = int(540 - (y + 8));
        const Color4B colours[4] = {RED, GREEN, BLUE, WHITE};
        int count[4] = {};
        for (int py = top - 2; py <= top + 9; ++py) {
            for (int px = left - 2; px <= left + 9; ++px) {
                const Color4B c = pixelAt(out.surface(), px, py);
                for (int q = 0; q < 4; ++q) count[q] += c == colours[q];
            }
        }
        for (int q = 0; q < 4; ++q) ASSERT_EQ(count[q], 16) << "offset " << x << "," << y;
    }
}

// Parts drawn at another size than their image's come, from the second frame
// on, from a copy scaled once (or a plain fill for a part of one colour); the
// picture must stay what SDL's own stretching shows in the first frame.
TEST_F(SdlRendererTest, StretchedPartsLookTheSameFromTheirScaledCopies) {
    Texture* t = quadrants(16, 128);
    struct Case {
        const char* what;
        Rect at;         // design rectangle
        Vec2 uv0, uv1;   // top-left and bottom-right texture coordinates
        bool mirrored;   // u runs right to left
        Color4B tint;    // the quad's colour
        bool uniform;    // the part is all one colour: no copy is held
        Color4B tl, br;  // the picture at its top-left and bottom-right quarter points
    };
    const Color4B HALF_RED_ON_BLACK{128, 0, 0, 255}, HALF_WHITE{255, 255, 255, 128},
        GREY{128, 128, 128, 255};
    const Case cases[] = {
        {"enlarged",
         Rect(100, 100, 301, 157),
         {0, 0},
         {1, 1},
         false,
         WHITE,
         false,
         HALF_RED_ON_BLACK,
         WHITE},
        {"shrunk",
         Rect(100, 100, 11, 7),
         {0, 0},
         {1, 1},
         false,
         WHITE,
         false,
         HALF_RED_ON_BLACK,
         WHITE},
        {"mirrored", Rect(100, 100, 90, 50), {0, 0}, {1, 1}, true, WHITE, false, GREEN, BLUE},
        {"faded",
         Rect(100, 100, 90, 50),
         {0, 0},
         {1, 1},
         false,
         HALF_WHITE,
         false,
         Color4B{64, 0, 0, 255},
         GREY},
        {"one colour",
         Rect(100, 100, 500, 300),
         {0.5f, 0.5f},
         {0.75f, 0.75f},
         false,
         WHITE,
         true,
         WHITE,
         WHITE},
        {"one colour, faded",
         Rect(100, 100, 500, 300),
         {0.5f, 0.5f},
         {0.75f, 0.75f},
         false,
         HALF_WHITE,
         true,
         GREY,
         GREY},
        {"one translucent colour",
         Rect(100, 100, 500, 300),
         {0, 0},
         {0.25f, 0.5f},
         false,
         WHITE,
         true,
         HALF_RED_ON_BLACK,
         HALF_RED_ON_BLACK},
    };
    for (const Case& c : cases) {
        OffscreenRenderer canvas(960, 540);
        DrawQuad q = rectQuad(t, c.at, c.tint);
        q.uv[0] = {c.uv0.x, c.uv1.y}, q.uv[1] = {c.uv1.x, c.uv1.y};
        q.uv[2] = {c.uv1.x, c.uv0.y}, q.uv[3] = {c.uv0.x, c.uv0.y};
        if (c.mirrored) std::swap(q.uv[0], q.uv[1]), std::swap(q.uv[2], q.uv[3]);
        list.clear();
        list.add(q);
        const int x0 = int(c.at.minX() + c.at.size.width / 4),
                  x1 = int(c.at.minX() + c.at.size.width * 3 / 4);
        const int y0 = int(540 - c.at.maxY() + c.at.size.height / 4),
                  y1 = int(540 - c.at.maxY() + c.at.size.height * 3 / 4);
        for (int frame = 1; frame <= 3; ++frame) {
            canvas.draw(list, DESIGN, BLACK);
            EXPECT_TRUE(near(pixelAt(canvas.surface(), x0, y0), c.tl, 12))
                << c.what << " frame " << frame;
            EXPECT_TRUE(near(pixelAt(canvas.surface(), x1, y1), c.br, 12))
                << c.what << " frame " << frame;
            EXPECT_TRUE(near(pixelAt(canvas.surface(), x1 + int(c.at.size.width), y1), BLACK))
                << c.what << " frame " << frame;  // nothing drawn beside it
        }
        EXPECT_EQ(canvas.scaledCopies().size(), 1u) << c.what;
        EXPECT_EQ(canvas.scaledCopies().pixels() == 0, c.uniform) << c.what;
    }
}

TEST_F(SdlRendererTest, ScaledCopiesFollowChangesAndGoWhenUnused) {
    Texture* t = quadrants(16);
    // A size that changes every frame (a tween) is left to SDL: no copies.
    for (int frame = 0; frame < 5; ++frame) {
        list.clear();
        list.add(rectQuad(t, Rect(100, 100, 40.0f + 3.0f * float(frame), 40)));
        out.draw(list, DESIGN, BLACK);
    }
    EXPECT_EQ(out.scaledCopies().pixels(), 0u);
    // Larger than the budget: drawn right, never copied.
    list.clear();
    list.add(rectQuad(t, Rect(0, 0, 2100, 2100)));
    for (int frame = 0; frame < 3; ++frame) out.draw(list, DESIGN, BLACK);
    EXPECT_EQ(out.scaledCopies().pixels(), 0u);
    EXPECT_TRUE(near(pixelAt(out.surface(), 10, 530), BLUE, 12));
    // New pixels show in the next frame, and again through a new copy.
    list.clear();
    list.add(rectQuad(t, Rect(100, 100, 64, 64)));
    for (int frame = 0; frame < 3; ++frame) out.draw(list, DESIGN, BLACK);
    EXPECT_GT(out.scaledCopies().pixels(), 0u);
    for (int y = 8; y < 16; ++y)  // the blue quadrant turns green
        for (int x = 0; x < 8; ++x) t->mutableImage().set(x, y, Color4B{0, 255, 0, 255});
    t->touch();
    for (int frame = 0; frame < 3; ++frame) {
        out.draw(list, DESIGN, BLACK);
        EXPECT_TRUE(near(pixelAt(out.surface(), 110, 540 - 110), GREEN)) << frame;
    }
    EXPECT_GT(out.scaledCopies().pixels(), 0u);
    list.clear();
    for (int frame = 0; frame <= int(ScaledImageCache::EVICT_AFTER_FRAMES) + 1; ++frame)
        out.draw(list, DESIGN, BLACK);
    EXPECT_EQ(out.scaledCopies().size(), 0u);
    EXPECT_EQ(out.scaledCopies().pixels(), 0u);
}

}  // namespace
