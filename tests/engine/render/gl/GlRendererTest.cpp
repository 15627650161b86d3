// The GLES 2.0 renderer on Mesa's software GL through EGL, no display: what it
// draws, how it batches, render targets, and what survives a context loss.
#include "engine/render/gl/GlRenderer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/render/DrawList.h"
#include "engine/render/Image.h"
#include "engine/render/Texture.h"
#include "engine/render/gl/GlPrimitives.h"
#include "tests/engine/render/gl/GlTestFixture.h"

using namespace engine;

namespace {

using GlRendererTest = gltest::GlFixture;
using namespace gltest;

TEST_F(GlRendererTest, ConsecutiveQuadsOfOneTextureAndBlendShareADrawCall) {
    const Color4B HALF{255, 255, 255, 128};
    struct Case {
        const char* name;
        std::vector<DrawQuad> quads;
        size_t ownTextures, atlas;  // calls when each image has its own texture, and in the atlas
    };
    // `b` and `solid` overlap `r`; `apart` overlaps neither.
    const DrawQuad r = quadAt(red, 0, 0, 8, 8), b = quadAt(blue, 4, 0, 8, 8),
                   apart = quadAt(blue, 20, 0, 8, 8), solid = quadAt(nullptr, 2, 2, 8, 8),
                   faded = quadAt(red, 0, 0, 8, 8, HALF),
                   gone = quadAt(red, 0, 0, 8, 8, Color4B{255, 255, 255, 0}),
                   away = quadAt(red, 200, 0, 8, 8);
    // Drawn 1:1 (by the nearest texel), where `r` is enlarged (filtered).
    const DrawQuad exact = quadAt(red, 30, 10, 2, 2), exactOver = quadAt(red, 2, 2, 2, 2);
    const Case CASES[] = {
        {"one texture", {r, r, r, r, r}, 1, 1},
        {"two overlapping textures in turn", {r, b, r, b}, 4, 1},
        {"two textures in runs", {r, r, b, b}, 2, 1},
        {"a quad joins its texture's run past one it does not overlap", {r, apart, r, apart}, 2, 1},
        {"a translucent quad changes the blend", {r, faded, r}, 3, 3},
        {"solid quads", {solid, solid, solid}, 1, 1},
        {"solid between textured", {r, solid, r}, 3, 3},
        {"a filter of its own for a quad drawn 1:1", {r, exact, r, exact}, 2, 2},
        {"a 1:1 quad over an enlarged one", {r, exactOver, r}, 3, 3},
        {"invisible and off-screen quads", {gone, away}, 0, 0},
        {"nothing", {}, 0, 0},
    };
    for (const bool atlas : {false, true}) {
        remake(atlas ? GlAtlas::PAGE_LIMIT : 0);
        for (const Case& c : CASES) {
            DrawList list;
            for (const DrawQuad& q : c.quads) list.add(q);
            draw(list);
            EXPECT_EQ(renderer->lastDrawCalls(), atlas ? c.atlas : c.ownTextures)
                << c.name << (atlas ? ", in the atlas" : ", own textures");
        }
        EXPECT_EQ(renderer->textures().inAtlas(red), atlas);
    }
}

TEST_F(GlRendererTest, QuadsShowTheirImageMirroredTurnedTintedAndBlended) {
    // Left texel red, right texel blue.
    Texture* pair = makeTexture(2, 1, {RED, BLUE});
    auto mirrored = [&](DrawQuad q) {
        for (Vec2& uv : q.uv) uv.x = 1 - uv.x;
        return q;
    };
    auto turned = [&](DrawQuad q) {  // a quarter turn: the image's right side at the bottom
        const Vec2 first = q.uv[0];
        q.uv[0] = q.uv[1], q.uv[1] = q.uv[2], q.uv[2] = q.uv[3], q.uv[3] = first;
        return q;
    };
    struct Case {
        const char* name;
        DrawQuad quad;
        Color4B leftBottom, rightTop;
    };
    const DrawQuad plain = quadAt(pair, 0, 0, 32, 32);
    const Case CASES[] = {
        {"upright", plain, RED, BLUE},
        {"mirrored", mirrored(plain), BLUE, RED},
        {"turned", turned(plain), BLUE, RED},
        {"tinted", quadAt(pair, 0, 0, 32, 32, Color4B{128, 255, 255, 255}), {128, 0, 0, 255}, BLUE},
        {"half transparent over black",
         quadAt(pair, 0, 0, 32, 32, Color4B{255, 255, 255, 128}),
         {128, 0, 0, 255},
         {0, 0, 128, 255}},
        {"solid",
         quadAt(nullptr, 0, 0, 32, 32, Color4B{0, 255, 0, 255}),
         {0, 255, 0, 255},
         {0, 255, 0, 255}},
    };
    for (const Case& c : CASES) {
        DrawList list;
        list.add(c.quad);
        draw(list);
        const Color4B lb = at(2, 2), rt = at(29, 29);
        EXPECT_TRUE(near(lb, c.leftBottom))
            << c.name << ": " << int(lb.r) << "," << int(lb.g) << "," << int(lb.b);
        EXPECT_TRUE(near(rt, c.rightTop))
            << c.name << ": " << int(rt.r) << "," << int(rt.g) << "," << int(rt.b);
        EXPECT_TRUE(near(at(50, 20), CLEAR)) << c.name << ": outside the quad";
    }
}

TEST_F(GlRendererTest, AQuadShowingItsImageOneToOneShowsEveryTexelWhole) {
    // Columns red, blue, red, blue, drawn 4 x 2 off the pixel grid: moved
    // onto it and drawn by the nearest texel, mirrored (a render target is
    // drawn upside down) or not, no pixel mixes two texels.
    Texture* stripes = makeTexture(4, 2, {RED, BLUE});
    auto flipped = [](DrawQuad q, bool across) {
        for (Vec2& c : q.corners)
            (across ? c.x : c.y) = (across ? 20.8f : 10.6f) - (across ? c.x : c.y);
        return q;
    };
    const DrawQuad upright = quadAt(stripes, 8.4f, 4.3f, 4, 2);
    const struct {
        const char* name;
        DrawQuad quad;
    } CASES[] = {
        {"upright", upright},
        {"upside down", flipped(upright, false)},
        {"mirrored", flipped(upright, true)},
    };
    for (const auto& c : CASES) {
        DrawList list;
        list.add(c.quad);
        draw(list);
        const Image shown = frame();
        int reds = 0, blues = 0, others = 0;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                const Color4B p = shown.at(x, y);
                reds += p == RED, blues += p == BLUE,
                    others += !(p == RED || p == BLUE || p == CLEAR);
            }
        EXPECT_EQ(reds, 4) << c.name;
        EXPECT_EQ(blues, 4) << c.name;
        EXPECT_EQ(others, 0) << c.name;
    }
}

TEST_F(GlRendererTest, ALongRunIsDrawnWholeWhateverTheDrawsItIsCutInto) {
    // A driver that fills large quads best in short draws gets a run of
    // them in several; a label's small glyphs stay in one. No quad may be
    // lost: tiles of 32 x 32 cover the screen 20 times over, dots every pixel.
    const auto* driver = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const std::size_t perCall = std::strstr(driver, "llvmpipe")
                                    ? GlPrimitives::LLVMPIPE_QUADS_PER_CALL
                                    : GlPrimitives::MAX_QUADS;
    auto calls = [&](std::size_t quads) { return (quads + perCall - 1) / perCall; };
    Texture* tile = makeTexture(32, 32, {WHITE});
    Texture* dot = makeTexture(1, 1, {WHITE});
    const struct {
        const char* name;
        Texture* texture;
        int side;
        int layers;
        Color4B tint;
        std::size_t calls;
    } CASES[] = {
        {"large untinted quads", tile, 32, 20, WHITE, calls(20 * (W / 32) * (H / 32))},
        {"large tinted quads", tile, 32, 20, BLUE, 1},
        {"small untinted quads", dot, 1, 1, WHITE, 1},
        {"small tinted quads", dot, 1, 1, BLUE, 1},
    };
    for (const auto& c : CASES) {
        DrawList list;
        for (int layer = 0; layer < c.layers; ++layer)
            for (int y = 0; y < H; y += c.side)
                for (int x = 0; x < W; x += c.side)
                    list.add(quadAt(c.texture, float(x), float(y), float(c.side), float(c.side),
                                    c.tint));
        draw(list);
        const Image shown = frame();
        int drawn = 0;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) drawn += shown.at(x, y) == c.tint;
        EXPECT_EQ(drawn, W * H) << c.name;
        EXPECT_EQ(renderer->lastDrawCalls(), c.calls) << c.name;
    }
}

TEST_F(GlRendererTest, TexturesLookTheSameUploadedAsBgraOrAsRgba) {
    // Red and blue apart, a colour of three different channels, tinted,
    // translucent, in the atlas and on their own, and a render target drawn
    // back: the same pixels with BGRA copies and without. Enlarged, the
    // driver's filter may round a channel one or two levels apart.
    const std::vector<Color4B> COLOURS = {RED, Color4B{20, 140, 230, 255}, BLUE, WHITE};
    Texture* mixed = makeTexture(2, 2, COLOURS);
    Texture* stripes = makeTexture(8, 8, COLOURS);
    Texture* target = Texture::createBlank("target", 8, 8);
    auto picture = [&](bool bgra, int pageLimit) {
        remake(pageLimit);
        renderer->textures().setBgraAllowed(bgra);
        DrawList into;
        into.add(quadAt(stripes, 0, 0, 8, 8));
        EXPECT_TRUE(renderer->renderToTexture(into, Size(8, 8), target));
        DrawList list;
        list.add(quadAt(red, 0, 0, 2, 2));
        list.add(quadAt(mixed, 2, 0, 2, 2));
        list.add(quadAt(mixed, 4, 0, 2, 2, Color4B{200, 255, 100, 255}));
        list.add(quadAt(blue, 24, 0, 2, 2, Color4B{255, 255, 255, 128}));
        list.add(quadAt(target, 40, 0, 8, 8));
        list.add(quadAt(mixed, 8, 16, 16, 16));  // enlarged, in the top half
        draw(list);
        EXPECT_EQ(renderer->textures().bgra(), bgra);
        return frame();
    };
    for (const int pageLimit : {0, GlAtlas::PAGE_LIMIT}) {
        const char* where = pageLimit ? "in the atlas" : "own textures";
        const Image rgba = picture(false, pageLimit), bgra = picture(true, pageLimit);
        EXPECT_TRUE(near(bgra.at(0, H - 1), RED)) << "the first texel, red, not blue";
        int differing = 0;
        for (int y = H / 2; y < H; ++y)
            for (int x = 0; x < W; ++x) differing += !(rgba.at(x, y) == bgra.at(x, y));
        EXPECT_EQ(differing, 0) << where << ": drawn 1:1";
        for (int y = 0; y < H / 2; ++y)
            for (int x = 0; x < W; ++x) EXPECT_TRUE(near(rgba.at(x, y), bgra.at(x, y))) << where;
    }
}

TEST_F(GlRendererTest, QuadsThatOverlapKeepTheirOrder) {
    // Red, blue over its right half, red again over blue's right half; a
    // separate blue square that the last red may be drawn before. On one
    // atlas page all four go out in one call, in their order.
    for (const bool atlas : {false, true}) {
        remake(atlas ? GlAtlas::PAGE_LIMIT : 0);
        DrawList list;
        list.add(quadAt(red, 0, 0, 16, 16));
        list.add(quadAt(blue, 8, 0, 16, 16));
        list.add(quadAt(blue, 40, 0, 8, 8));
        list.add(quadAt(red, 16, 0, 16, 16));
        draw(list);
        EXPECT_TRUE(near(at(4, 4), RED));
        EXPECT_TRUE(near(at(12, 4), BLUE));
        EXPECT_TRUE(near(at(20, 4), RED)) << "the last red is drawn over blue";
        EXPECT_TRUE(near(at(44, 4), BLUE));
        EXPECT_EQ(renderer->lastDrawCalls(), atlas ? 1u : 3u);
    }
}

TEST_F(GlRendererTest, AClippedQuadIsCutByTheScissorAndTheNextOneIsNot) {
    const Color4B GREEN{0, 255, 0, 255};
    DrawList list;
    DrawQuad clipped = quadAt(nullptr, 0, 0, 32, 16, GREEN);
    clipped.clip = list.addClip(Rect(0, 0, 16, 16));  // the left half
    list.add(clipped);
    list.add(quadAt(red, 0, 16, 32, 16));
    draw(list);
    EXPECT_TRUE(near(at(8, 8), GREEN));
    EXPECT_TRUE(near(at(24, 8), CLEAR)) << "outside the clip";
    EXPECT_TRUE(near(at(24, 24), RED)) << "a quad without a clip is drawn whole";
    EXPECT_EQ(list.addClip(Rect(0, 0, 16, 16)), clipped.clip) << "one number for one rectangle";
}

TEST_F(GlRendererTest, ARenderTargetHoldsWhatWasDrawnBottomRowFirst) {
    Texture* target = Texture::createBlank("target", 8, 4);
    DrawList list;
    list.add(quadAt(nullptr, 0, 0, 8, 2, RED));  // the lower half
    const uint64_t before = target->revision();
    ASSERT_TRUE(renderer->renderToTexture(list, Size(8, 4), target));
    EXPECT_GT(target->revision(), before);
    const uint8_t* first = target->pixels();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first[0], 255);
    EXPECT_EQ(first[3], 255) << "the first row is the bottom one, drawn red";
    const uint8_t* last = target->image().row(3);
    EXPECT_EQ(last[3], 0) << "the top row stays transparent";

    // Drawn on screen, the target needs no upload: GL holds its pixels already.
    const size_t uploads = renderer->textures().uploads();
    DrawList screen;
    DrawQuad q = quadAt(target, 0, 0, 32, 16);
    for (Vec2& uv : q.uv) uv.y = 1 - uv.y;  // as render targets are drawn: flipped
    screen.add(q);
    draw(screen);
    EXPECT_EQ(renderer->textures().uploads(), uploads);
    EXPECT_FALSE(renderer->textures().inAtlas(target));
    EXPECT_TRUE(near(at(4, 2), RED));
    EXPECT_TRUE(near(at(4, 12), CLEAR));
}

TEST_F(GlRendererTest, AfterAContextLossTheSameFrameIsDrawnAgain) {
    DrawList list;
    list.add(quadAt(red, 0, 0, 16, 16));
    list.add(quadAt(blue, 16, 0, 16, 16, Color4B{255, 255, 255, 128}));
    list.add(quadAt(nullptr, 32, 0, 16, 16, Color4B{0, 255, 0, 255}));
    draw(list);
    Image before, after;
    ASSERT_TRUE(renderer->readPixels(before));
    EXPECT_EQ(renderer->textures().uploads(), 2u);

    context.reset();  // every GL name the renderer held is gone
    std::string why;
    context = EglOffscreenContext::create(W, H, why);
    ASSERT_TRUE(context) << why;
    renderer->stateCache().invalidate();
    ASSERT_TRUE(renderer->shaders().load());
    renderer->primitives().init(renderer->stateCache());
    renderer->textures().reloadAll();
    renderer->stateCache().restoreDefaults();
    EXPECT_EQ(renderer->shaders().loads(), 2u);
    EXPECT_EQ(renderer->textures().uploads(), 4u);
    // The atlas page that held both is made again from their pixels.
    EXPECT_EQ(renderer->textures().atlas().pages(), 1u);
    EXPECT_TRUE(renderer->textures().inAtlas(red));
    EXPECT_TRUE(renderer->textures().inAtlas(blue));

    draw(list);
    ASSERT_TRUE(renderer->readPixels(after));
    size_t differ = 0;
    for (size_t i = 0; i < before.rgba.size() && i < after.rgba.size(); ++i)
        differ += before.rgba[i] != after.rgba[i];
    EXPECT_EQ(before.rgba.size(), after.rgba.size());
    EXPECT_EQ(differ, 0u) << "bytes that differ after the loss";
    EXPECT_EQ(renderer->textures().uploads(), 4u) << "nothing is uploaded a third time";
}

TEST_F(GlRendererTest, TexturesNotDrawnForAWhileAreLetGo) {
    Texture* once = makeTexture(2, 2, {BLUE});
    const uint32_t refs = once->referenceCount();
    DrawList list;
    list.add(quadAt(once, 0, 0, 8, 8));
    draw(list);
    EXPECT_EQ(once->referenceCount(), refs + 1) << "held by the store for a reload";
    DrawList nothing;
    for (uint64_t i = 0; i < GlTextureStore::EVICT_AFTER_FRAMES; ++i) draw(nothing);
    EXPECT_EQ(renderer->textures().size(), 1u) << "kept while it may come back";
    draw(nothing);
    EXPECT_EQ(renderer->textures().size(), 0u);
    EXPECT_EQ(once->referenceCount(), refs);
}

TEST_F(GlRendererTest, AShaderThatDoesNotCompileIsReportedInOneLine) {
    std::vector<std::string> lines;
    setLogSink([&](const std::string& line) { lines.push_back(line); });
    GlShaderProgram broken;
    const bool built = broken.build("broken", "void main() { gl_Position = nonsense; }",
                                    "void main() { gl_FragColor = vec4(1.0); }");
    setLogSink(nullptr);
    EXPECT_FALSE(built);
    EXPECT_FALSE(broken.valid());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("gl: program broken: the vertex shader does not compile: "),
              std::string::npos)
        << lines[0];
    EXPECT_EQ(lines[0].find('\n'), std::string::npos) << lines[0];
}

TEST_F(GlRendererTest, AGlErrorAfterAFrameIsCaught) {
    DrawList list;
    list.add(quadAt(red, 0, 0, 8, 8));
    glEnable(0x1234);  // not a capability: GL_INVALID_ENUM
#ifdef NDEBUG
    std::vector<std::string> lines;
    setLogSink([&](const std::string& line) { lines.push_back(line); });
    draw(list);
    draw(list);
    setLogSink(nullptr);
    EXPECT_EQ(renderer->erroredFrames(), 1u);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("invalid enum"), std::string::npos) << lines[0];
    renderer.reset();  // the error was meant
#else
    EXPECT_DEATH(draw(list), "a GL error after a frame");
    glGetError();
#endif
}

}  // namespace
