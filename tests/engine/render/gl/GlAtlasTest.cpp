// Small textures on shared atlas pages: they look as they do on a texture of
// their own, follow their pixels when these change, give their room back when
// dropped, and are packed anew when that room is scattered.
#include "engine/render/gl/GlAtlas.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/render/gl/GlTextureStore.h"
#include "tests/engine/render/gl/GlTestFixture.h"

using namespace gltest;

namespace {

using GlAtlasTest = GlFixture;

constexpr Color4B GREEN{0, 255, 0, 255};

// Images of 5 x 4 texels, 7 x 6 with their border: on a page of 32, four to a
// shelf and five shelves.
constexpr int SMALL_PAGE = 32;
constexpr int IMAGE_W = 5, IMAGE_H = 4;
constexpr long IMAGE_AREA = (IMAGE_W + 2 * GlAtlas::BORDER) * (IMAGE_H + 2 * GlAtlas::BORDER);

// An image whose every texel differs from its neighbours, its edges most of all.
Texture* patterned(int w, int h) {
    Image image(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.set(x, y,
                      Color4B{uint8_t(40 + 200 * x / (w - 1)), uint8_t(255 * (x + y) % 7 * 30),
                              uint8_t(240 - 200 * y / (h - 1)), 255});
    return Texture::createWithImage("patterned", std::move(image));
}

// `q` turned by `degrees` about its centre.
DrawQuad turned(DrawQuad q, float degrees) {
    const float a = degrees * 3.14159265f / 180, c = std::cos(a), s = std::sin(a);
    Vec2 mid{(q.corners[0].x + q.corners[2].x) / 2, (q.corners[0].y + q.corners[2].y) / 2};
    for (Vec2& p : q.corners) {
        const float x = p.x - mid.x, y = p.y - mid.y;
        p = {mid.x + x * c - y * s, mid.y + x * s + y * c};
    }
    return q;
}

// The largest difference of any channel between two frames.
int largestDifference(const Image& a, const Image& b) {
    int most = a.rgba.size() == b.rgba.size() ? 0 : 255;
    for (size_t i = 0; i < a.rgba.size() && i < b.rgba.size(); ++i)
        most = std::max(most, std::abs(int(a.rgba[i]) - int(b.rgba[i])));
    return most;
}

TEST_F(GlAtlasTest, AnImageOnAPageLooksAsOnATextureOfItsOwn) {
    // The image drawn sits in the middle of a small page, green images all
    // around it: whatever the filter reaches beyond its edge would show.
    Texture* image = patterned(IMAGE_W, IMAGE_H);
    std::vector<Texture*> around;
    for (int i = 0; i < 9; ++i) around.push_back(makeTexture(IMAGE_W, IMAGE_H, {GREEN}));
    auto mirrored = [](DrawQuad q) {
        for (Vec2& uv : q.uv) uv.x = 1 - uv.x;
        return q;
    };
    auto quarterTurned = [](DrawQuad q) {  // the image's right side at the bottom
        const Vec2 first = q.uv[0];
        q.uv[0] = q.uv[1], q.uv[1] = q.uv[2], q.uv[2] = q.uv[3], q.uv[3] = first;
        return q;
    };
    auto part = [](DrawQuad q) {  // texels 1 to 4 across, 1 to 3 down: a frame of a sheet
        q.uv[0] = {0.2f, 0.75f}, q.uv[1] = {0.8f, 0.75f}, q.uv[2] = {0.8f, 0.25f};
        q.uv[3] = {0.2f, 0.25f};
        return q;
    };
    struct Case {
        const char* name;
        DrawQuad quad;
    };
    const Case CASES[] = {
        {"one to one", quadAt(image, 10, 10, IMAGE_W, IMAGE_H)},
        {"one to one, half a pixel off", quadAt(image, 10.5f, 9.5f, IMAGE_W, IMAGE_H)},
        {"enlarged", quadAt(image, 3, 2, 30, 24)},
        {"shrunk", quadAt(image, 10, 10, 3, 2.5f)},
        {"enlarged and mirrored", mirrored(quadAt(image, 3, 2, 30, 24))},
        {"enlarged and a quarter turned", quarterTurned(quadAt(image, 3, 2, 24, 24))},
        {"enlarged and turned 30 degrees", turned(quadAt(image, 8, 4, 24, 20), 30)},
        {"part of it, enlarged", part(quadAt(image, 3, 2, 30, 24))},
        {"enlarged and half transparent", quadAt(image, 3, 2, 30, 24, Color4B{255, 255, 255, 128})},
    };
    Image own[std::size(CASES)], paged[std::size(CASES)];
    for (const bool atlas : {false, true}) {
        remake(atlas ? SMALL_PAGE : 0);
        // Drawn once in this order, the images land around the one drawn.
        DrawList all;
        for (size_t i = 0; i < around.size(); ++i) {
            if (i == 5) all.add(quadAt(image, 0, 0, 1, 1));
            all.add(quadAt(around[i], float(i), 0, 1, 1));
        }
        draw(all);
        EXPECT_EQ(renderer->textures().inAtlas(image), atlas);
        for (size_t c = 0; c < std::size(CASES); ++c) {
            DrawList list;
            list.add(CASES[c].quad);
            draw(list);
            (atlas ? paged : own)[c] = frame();
        }
    }
    EXPECT_EQ(renderer->textures().atlas().pages(), 1u);
    for (size_t c = 0; c < std::size(CASES); ++c)
        EXPECT_LE(largestDifference(own[c], paged[c]), 1) << CASES[c].name;
}

TEST_F(GlAtlasTest, ANewRevisionIsDrawnAndTheRoomOfTheOldOneGivenBack) {
    remake(SMALL_PAGE);
    struct Case {
        const char* name;
        int width, height;  // of the new pixels
        bool inAtlas;
        long roomTaken;  // texels of the atlas in use, more than before
    };
    const long WIDER = (IMAGE_W + 3) * (IMAGE_H + 2);
    const Case CASES[] = {
        {"the same size, in place", IMAGE_W, IMAGE_H, true, 0},
        {"wider: a new place", IMAGE_W + 1, IMAGE_H, true, WIDER - IMAGE_AREA},
        {"lower: the old place again", IMAGE_W, IMAGE_H - 2, true, 0},
        {"too large for the atlas", SMALL_PAGE, IMAGE_H, false, -IMAGE_AREA},
    };
    for (const Case& c : CASES) {
        Texture* label = makeTexture(IMAGE_W, IMAGE_H, {RED});
        Texture* other = makeTexture(IMAGE_W, IMAGE_H, {BLUE});
        DrawList list;
        list.add(quadAt(label, 0, 0, 16, 16));
        list.add(quadAt(other, 16, 0, 16, 16));
        draw(list);
        const long before = renderer->textures().atlas().liveArea();
        const size_t uploads = renderer->textures().uploads();

        Image relabelled(c.width, c.height);
        relabelled.fill(GREEN);
        label->replaceImage(std::move(relabelled));
        draw(list);
        EXPECT_TRUE(near(at(8, 1), GREEN)) << c.name;
        EXPECT_TRUE(near(at(8, 14), GREEN)) << c.name;
        EXPECT_TRUE(near(at(24, 8), BLUE)) << c.name << ": its neighbour is untouched";
        EXPECT_EQ(renderer->textures().inAtlas(label), c.inAtlas) << c.name;
        EXPECT_EQ(renderer->textures().uploads(), uploads + 1) << c.name;
        EXPECT_EQ(renderer->textures().atlas().liveArea() - before, c.roomTaken) << c.name;
    }
}

TEST_F(GlAtlasTest, WhereATextureGoes) {
    // Sides up to half a page, border included, go to the atlas;
    // render targets keep a texture of their own.
    remake(SMALL_PAGE);
    const int most = SMALL_PAGE / 2 - 2 * GlAtlas::BORDER;
    Texture* target = makeTexture(4, 4, {BLUE});
    DrawList fill;
    fill.add(quadAt(nullptr, 0, 0, 4, 4, RED));
    struct Case {
        const char* name;
        Texture* texture;
        bool inAtlas;
    };
    const Case CASES[] = {
        {"small", makeTexture(most, most, {RED}), true},
        {"one texel too wide", makeTexture(most + 1, 2, {RED}), false},
        {"one texel too high", makeTexture(2, most + 1, {RED}), false},
        {"a render target till it is drawn into", target, true},
    };
    for (const Case& c : CASES) {
        DrawList list;
        list.add(quadAt(c.texture, 0, 0, 16, 16));
        draw(list);
        EXPECT_EQ(renderer->textures().inAtlas(c.texture), c.inAtlas) << c.name;
        EXPECT_TRUE(near(at(8, 8), c.texture == target ? BLUE : RED)) << c.name;
    }
    ASSERT_TRUE(renderer->renderToTexture(fill, Size(4, 4), target));
    DrawList list;
    list.add(quadAt(target, 0, 0, 16, 16));
    draw(list);
    EXPECT_FALSE(renderer->textures().inAtlas(target));
    EXPECT_TRUE(near(at(8, 8), RED));
}

TEST_F(GlAtlasTest, WhenEveryPageIsFullAnImageGetsATextureOfItsOwn) {
    remake(SMALL_PAGE);
    const size_t perPage = (SMALL_PAGE / (IMAGE_W + 2)) * (SMALL_PAGE / (IMAGE_H + 2));
    DrawList list;
    Texture* lastPlaced = nullptr;
    for (size_t i = 0; i < perPage * GlAtlas::MAX_PAGES; ++i) {
        lastPlaced = makeTexture(IMAGE_W, IMAGE_H, {RED});
        list.add(quadAt(lastPlaced, float(i % 64), 0, 1, 1));
    }
    Texture* over = makeTexture(IMAGE_W, IMAGE_H, {GREEN});
    list.add(quadAt(over, 0, 8, 16, 16));
    draw(list);
    EXPECT_EQ(renderer->textures().atlas().pages(), size_t(GlAtlas::MAX_PAGES));
    EXPECT_TRUE(renderer->textures().inAtlas(lastPlaced));
    EXPECT_FALSE(renderer->textures().inAtlas(over));
    EXPECT_TRUE(near(at(8, 16), GREEN));
}

TEST_F(GlAtlasTest, ImagesNotDrawnForAWhileGiveTheirRoomBack) {
    remake(SMALL_PAGE);
    DrawList first, second, nothing;
    for (int i = 0; i < 12; ++i)
        first.add(quadAt(makeTexture(IMAGE_W, IMAGE_H, {RED}), 0, 0, 4, 4));
    draw(first);
    EXPECT_EQ(renderer->textures().atlas().liveArea(), 12 * IMAGE_AREA);
    for (uint64_t i = 0; i <= GlTextureStore::EVICT_AFTER_FRAMES; ++i) draw(nothing);
    EXPECT_EQ(renderer->textures().size(), 0u);
    EXPECT_EQ(renderer->textures().atlas().liveArea(), 0);
    // As many again, of another size: the page has room for them all.
    for (int i = 0; i < 12; ++i)
        second.add(quadAt(makeTexture(IMAGE_W + 1, IMAGE_H + 1, {BLUE}), 0, 0, 4, 4));
    draw(second);
    EXPECT_EQ(renderer->textures().atlas().pages(), 1u);
    EXPECT_TRUE(near(at(2, 2), BLUE));
}

TEST_F(GlAtlasTest, AnAtlasWhoseRoomIsScatteredIsPackedAnew) {
    remake(SMALL_PAGE);
    // A full page; every other image is then dropped, and an image taller
    // than the gaps they leave finds no room: a second page, until the
    // images left are packed anew onto the first.
    const size_t perPage = (SMALL_PAGE / (IMAGE_W + 2)) * (SMALL_PAGE / (IMAGE_H + 2));
    std::vector<Texture*> kept;
    DrawList full, keep;
    for (size_t i = 0; i < perPage; ++i) {
        Texture* t = makeTexture(IMAGE_W, IMAGE_H, {i % 2 ? RED : BLUE});
        full.add(quadAt(t, 0, 0, 1, 1));
        if (i % 2) {
            kept.push_back(t);
            keep.add(quadAt(t, float(kept.size() * 3), 0, 3, 3));
        }
    }
    draw(full);
    EXPECT_EQ(renderer->textures().atlas().pages(), 1u);
    for (uint64_t i = 0; i <= GlTextureStore::EVICT_AFTER_FRAMES; ++i) draw(keep);
    EXPECT_EQ(renderer->textures().size(), kept.size());
    EXPECT_EQ(renderer->textures().repacks(), 0u) << "nothing asked for room yet";

    Texture* tall = makeTexture(IMAGE_W, IMAGE_H + 2, {GREEN});
    keep.add(quadAt(tall, 40, 10, 14, 14));
    draw(keep);
    EXPECT_EQ(renderer->textures().repacks(), 1u);
    EXPECT_EQ(renderer->textures().atlas().pages(), 1u) << "the second page is let go";
    for (Texture* t : kept) EXPECT_TRUE(renderer->textures().inAtlas(t));
    EXPECT_TRUE(renderer->textures().inAtlas(tall));
    draw(keep);
    EXPECT_EQ(renderer->lastDrawCalls(), 1u);
    for (size_t i = 0; i < kept.size(); ++i)
        EXPECT_TRUE(near(at(int(i + 1) * 3 + 1, 1), RED)) << "kept image " << i;
    EXPECT_TRUE(near(at(47, 17), GREEN));
}

TEST_F(GlAtlasTest, AfterAContextLossThePagesAreMadeAgainFromThePixels) {
    // Images over two pages, one of them relabelled after the last frame
    // before the loss: the frame after it is the one a renderer without an
    // atlas draws.
    const size_t perPage = (SMALL_PAGE / (IMAGE_W + 2)) * (SMALL_PAGE / (IMAGE_H + 2));
    std::vector<Texture*> images;
    DrawList list;
    for (size_t i = 0; i < perPage + 4; ++i) {
        images.push_back(patterned(IMAGE_W, IMAGE_H));
        list.add(quadAt(images.back(), float(i % 8) * 8, float(i / 8) * 8, 7, 6));
    }
    remake(SMALL_PAGE);
    draw(list);
    EXPECT_EQ(renderer->textures().atlas().pages(), 2u);
    Image relabelled(IMAGE_W, IMAGE_H);
    relabelled.fill(GREEN);
    images[3]->replaceImage(std::move(relabelled));

    context.reset();  // every GL name the renderer held is gone
    std::string why;
    context = EglOffscreenContext::create(W, H, why);
    ASSERT_TRUE(context) << why;
    const size_t uploads = renderer->textures().uploads();
    renderer->stateCache().invalidate();
    ASSERT_TRUE(renderer->shaders().load());
    renderer->primitives().init(renderer->stateCache());
    renderer->textures().reloadAll();
    renderer->stateCache().restoreDefaults();
    EXPECT_EQ(renderer->textures().uploads(), uploads + images.size()) << "each image once";
    EXPECT_EQ(renderer->textures().atlas().pages(), 2u);
    for (Texture* t : images) EXPECT_TRUE(renderer->textures().inAtlas(t));
    draw(list);
    EXPECT_EQ(renderer->textures().uploads(), uploads + images.size()) << "nothing more to upload";
    const Image after = frame();

    // The images are drawn enlarged: on a page and on a texture of its own,
    // the driver's filter may round a channel apart, by up to two levels for
    // BGRA copies (a wrong or missing image differs by far more).
    remake(0);
    draw(list);
    EXPECT_LE(largestDifference(after, frame()), 2);
}

}  // namespace
