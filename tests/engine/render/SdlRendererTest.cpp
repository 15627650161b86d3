#include "engine/render/SdlRenderer.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include "tests/support/TempDir.h"

#include <cstdio>
#include <string>

#include "engine/base/ReleasePool.h"
#include "engine/render/DrawList.h"
#include "engine/render/OffscreenRenderer.h"
#include "engine/render/Texture.h"
#include "tests/engine/render/PixelProbe.h"

using namespace engine;
using enginetest::near;
using enginetest::pixelAt;

namespace {

constexpr Color4B RED{255, 0, 0, 255}, GREEN{0, 255, 0, 255}, BLUE{0, 0, 255, 255},
    WHITE{255, 255, 255, 255}, BLACK{0, 0, 0, 255};
constexpr Size DESIGN{960, 540};

DrawQuad rectQuad(const Texture* texture, Rect r, Color4B color = WHITE) {
    DrawQuad q;
    q.texture = texture;
    q.corners[0] = {r.minX(), r.minY()};
    q.corners[1] = {r.maxX(), r.minY()};
    q.corners[2] = {r.maxX(), r.maxY()};
    q.corners[3] = {r.minX(), r.maxY()};
    q.uv[0] = {0, 1};
    q.uv[1] = {1, 1};
    q.uv[2] = {1, 0};
    q.uv[3] = {0, 0};
    q.color = color;
    return q;
}

// A 4x4 texture of 2x2 blocks: top row red, green; bottom row blue, white.
// (SDL's software triangles mis-sample textures of 2x2 pixels or less.)
Texture* quadrantTexture() {
    Texture* t = Texture::createBlank("quadrants", 4, 4);
    const Color4B cells[4] = {RED, GREEN, BLUE, WHITE};
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            Color4B c = cells[(y / 2) * 2 + x / 2];
            uint8_t* p =
                static_cast<uint8_t*>(t->surface()->pixels) + y * t->surface()->pitch + x * 4;
            p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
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
    static_cast<uint8_t*>(holed->surface()->pixels)[3] = 0;  // top-left pixel transparent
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
        EXPECT_TRUE(SdlRenderer::makeUpright(upright, variant)) << c.what;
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
    EXPECT_FALSE(SdlRenderer::makeUpright(tilted, variant));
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
    SDL_FillRect(t->surface(), nullptr, SDL_MapRGBA(t->surface()->format, 0, 0, 255, 255));
    t->touch();
    out.draw(list, DESIGN, BLACK);
    EXPECT_TRUE(near(pixelAt(out.surface(), 100, 100), BLUE));
    EXPECT_EQ(out.cachedTextureCount(), 1u);
}

TEST_F(SdlRendererTest, RenderToTextureStoresTheImageUpsideDown) {
    Texture* target = Texture::createBlank("target", 40, 20);
    list.add(rectQuad(nullptr, Rect(0, 10, 40, 10), RED));  // top half in design
    ASSERT_TRUE(out.renderToTexture(list, Size(40, 20), target));
    SDL_Surface* s = target->surface();
    EXPECT_TRUE(near(pixelAt(s, 20, 15), RED));  // stored at the bottom rows
    EXPECT_EQ(pixelAt(s, 20, 5).a, 0);           // the rest stays transparent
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

}  // namespace
