// Leaving out quads that lie wholly off the screen while the draw list is built.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/director/Director.h"
#include "engine/render/DrawList.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/render/sdl/OffscreenRenderer.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/RenderTarget.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteBatch.h"
#include "tests/engine/render/PixelProbe.h"

using namespace engine;
using enginetest::pixelAt;

namespace {

constexpr Size SCREEN{960, 540};

// Exact float comparison is right here: both lists come from the same nodes through the same
// transforms, so a kept quad must be identical, not merely close.
bool sameQuad(const DrawQuad& a, const DrawQuad& b) {
    if (a.texture != b.texture || !(a.color == b.color)) return false;
    for (int i = 0; i < 4; ++i)
        if (!(a.corners[i] == b.corners[i]) || !(a.uv[i] == b.uv[i])) return false;
    return true;
}

// As the renderer decides it: some part of the quad is on the screen.
bool meetsScreen(const DrawQuad& q) {
    // Works on the bounding box of the four corners, so it holds for turned and mirrored quads,
    // whose corners come in another order.
    float minX = q.corners[0].x, maxX = minX, minY = q.corners[0].y, maxY = minY;
    for (const Vec2& c : q.corners) {
        minX = std::min(minX, c.x), maxX = std::max(maxX, c.x);
        minY = std::min(minY, c.y), maxY = std::max(maxY, c.y);
    }
    // The comparisons are strict: a quad whose right side is exactly at x = 0 touches the edge but
    // covers no pixel, and counts as off the screen.
    return maxX > 0 && minX < SCREEN.width && maxY > 0 && minY < SCREEN.height;
}

class DrawCullingTest : public ::testing::Test {
protected:
    void SetUp() override {
        tiles_ = Texture::createBlank("tiles", 64, 32);
        tiles_->retain();  // outlives the release pool drained by each frame
        Image& s = tiles_->mutableImage();
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 64; ++x)
                s.set(x, y, x < 32 ? Color4B{200, 40, 40, 255} : Color4B{40, 40, 200, 160});
        tiles_->touch();
    }
    void TearDown() override {
        tiles_->release();
        setActiveRenderer(nullptr);
        Director::instance().reset();
    }
    // A 32 x 32 sprite of the tile sheet, anchored at its centre.
    Sprite* tile(Vec2 at, int which = 0) {
        Sprite* s = Sprite::createWithTexture(tiles_, Rect(float(which) * 32, 0, 32, 32));
        s->setPosition(at);
        return s;
    }
    static DrawList visit(Node* root, bool cull) {
        DrawList list;
        if (cull) list.setCullRect(DrawList::screenCullRect(SCREEN));
        root->visit(list, Affine::identity(), 255);
        return list;
    }

    Texture* tiles_ = nullptr;
};

TEST_F(DrawCullingTest, LeafSpritesAreKeptExactlyWhenTheirBoundsMayReachTheScreen) {
    struct Case {
        const char* what;
        Vec2 at;
        float rotation, scaleX, scaleY;
        bool kept;
    };
    // An unscaled tile reaches 16 from its centre. At x = -19 its right side is at -3 and it is
    // kept; at -21 it is at -5 and it goes, so the cull rectangle is slightly larger than the
    // screen. Turned by 45 degrees the reach grows to about 22.6, which brings a tile at -22 just
    // onto the screen. Scale counts too: at x = -30 a doubled tile reaches 2, while at -10 a
    // quarter-size one ends at -6. Negative scales swap the corners and must not change the
    // outcome.
    const Case CASES[] = {
        {"inside", {480, 270}, 0, 1, 1, true},
        {"wholly left", {-30, 270}, 0, 1, 1, false},
        {"wholly right", {1000, 270}, 0, 1, 1, false},
        {"wholly below", {480, -30}, 0, 1, 1, false},
        {"wholly above", {480, 580}, 0, 1, 1, false},
        {"wholly off a corner", {-30, -30}, 0, 1, 1, false},
        {"over the left edge", {-10, 270}, 0, 1, 1, true},
        {"over the right edge", {970, 270}, 0, 1, 1, true},
        {"over the bottom edge", {480, -10}, 0, 1, 1, true},
        {"over the top edge", {480, 550}, 0, 1, 1, true},
        {"within the margin", {-19, 270}, 0, 1, 1, true},
        {"just beyond the margin", {-21, 270}, 0, 1, 1, false},
        // Unturned it would be gone; turned, its corner reaches the screen.
        {"turned near the edge", {-22, 270}, 45, 1, 1, true},
        {"turned far off", {-60, 270}, 45, 1, 1, false},
        {"quarter turn off", {480, -30}, 90, 1, 1, false},
        {"grown over the edge", {-30, 270}, 0, 2, 2, true},
        {"shrunk off", {-10, 270}, 0, 0.25f, 0.25f, false},
        {"mirrored over the edge", {-10, 270}, 0, -1, 1, true},
        {"mirrored off", {-30, 270}, 0, -1, 1, false},
        {"upside down over the top", {480, 550}, 0, 1, -1, true},
        {"upside down above", {480, 580}, 0, 1, -1, false},
    };
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.what);
        Node* root = Node::create();
        Sprite* s = tile(c.at);
        s->setRotation(c.rotation);
        s->setScaleX(c.scaleX);
        s->setScaleY(c.scaleY);
        root->addChild(s);
        DrawList culled = visit(root, true);
        EXPECT_EQ(culled.size(), c.kept ? 1u : 0u);
        // Without a cull rectangle every quad is emitted.
        EXPECT_EQ(visit(root, false).size(), 1u);
        // EXPECT_EQ does not stop the test, so the size is checked again before the first quad is
        // read.
        if (c.kept && culled.size() == 1) {
            EXPECT_TRUE(sameQuad(culled.quads()[0], visit(root, false).quads()[0]));
        }
    }
}

// Positions inside the batch mislead on purpose: the child at 100 looks visible but ends up at
// -900, while the one at 1100 looks too far right and ends up at 100. Culling before the parent's
// shift is applied would keep the wrong ones.
TEST_F(DrawCullingTest, BatchChildrenAreCulledInWorldSpace) {
    // A camera-like parent moves the arena 1000 to the left.
    Node* arena = Node::create();
    arena->setPosition(-1000, 0);
    SpriteBatch* batch = SpriteBatch::createWithTexture(tiles_);
    arena->addChild(batch);
    batch->addChild(tile({1100, 100}));  // on screen at x = 100
    batch->addChild(tile({100, 100}));   // at x = -900
    batch->addChild(tile({2100, 100}));  // at x = 1100
    batch->addChild(tile({1970, 100}));  // at x = 970: over the right edge
    DrawList list = visit(arena, true);
    ASSERT_EQ(list.size(), 2u);
    // Left sides of the two kept tiles: 1100 - 1000 - 16 = 84 and 1970 - 1000 - 16 = 954. They
    // also show that the order of the children is kept.
    EXPECT_FLOAT_EQ(list.quads()[0].corners[0].x, 84);
    EXPECT_FLOAT_EQ(list.quads()[1].corners[0].x, 954);
}

// Culling must drop a node's own quad without skipping its subtree. The parent's lower left corner
// is at (-216, 254), so a child at (700, 16) is centred at (484, 270), well on the screen.
TEST_F(DrawCullingTest, ChildrenReachingOutOfAnOffScreenParentAreStillDrawn) {
    Node* root = Node::create();
    Sprite* parent = tile({-200, 270});
    root->addChild(parent);
    Sprite* child = tile({700, 16});  // parent space: lands at x = 484 on screen
    parent->addChild(child);
    // The second child sits at z -1, so children below and above z 0 must both survive the loss of
    // the parent's quad.
    parent->addChild(tile({700, 16}), -1);
    DrawList list = visit(root, true);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_FLOAT_EQ(list.quads()[0].corners[0].x, 468);
    EXPECT_FLOAT_EQ(list.quads()[1].corners[0].x, 468);
}

// Compares a busy scene with and without culling, first quad by quad and then pixel by pixel. The
// ground is 60 x 40 tiles, or 1920 x 1280, and the arena's shift puts its region from (700, 400)
// to (1660, 940) on the screen, so tiles fall off on all four sides.
TEST_F(DrawCullingTest, OnScreenPartOfASceneIsUnchanged) {
    Node* root = Node::create();
    Node* arena = Node::create();
    arena->setPosition(-700, -400);
    root->addChild(arena);
    SpriteBatch* ground = SpriteBatch::createWithTexture(tiles_);
    arena->addChild(ground);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 60; ++x)
            ground->addChild(tile({float(x) * 32 + 16, float(y) * 32 + 16}));
    SpriteBatch* props = SpriteBatch::createWithTexture(tiles_);
    arena->addChild(props, 1);
    // The props mix angles, scales from 0.5 to 2, mirroring and opacities from 120 to 239, which
    // still fit in uint8_t. All of it is computed from the index, so each run builds the same
    // scene.
    const float rotations[] = {0, 30, 90, 180, 270, 12.5f};
    for (int i = 0; i < 120; ++i) {
        Sprite* s = tile({float((i * 97) % 1900), float((i * 61) % 1300)}, 1);
        s->setRotation(rotations[i % 6]);
        s->setScale(0.5f + float(i % 4) * 0.5f);
        s->setFlippedX(i % 3 == 0);
        s->setOpacity(uint8_t(120 + i));
        props->addChild(s);
    }
    // Lands at (1180 - 700, 670 - 400) = (480, 270), the middle of the screen.
    Sprite* hero = tile({1180, 670});
    hero->addChild(tile({40, 40}, 1));
    arena->addChild(hero, 2);

    DrawList full = visit(root, false), culled = visit(root, true);
    // Makes sure something was culled; otherwise the comparisons below would hold trivially.
    EXPECT_LT(culled.size(), full.size());
    // The culled list is the full one with off-screen quads left out, in order.
    std::size_t next = 0;
    // Walks both lists together. With A B C in full and A C culled, B does not match C, so B has
    // to be off the screen, and C then matches. If the culled list held a foreign or misplaced
    // quad, `next` would stick there and not reach the end.
    for (const DrawQuad& q : full.quads()) {
        if (next < culled.size() && sameQuad(q, culled.quads()[next])) {
            ++next;
        } else {
            EXPECT_FALSE(meetsScreen(q)) << "an on-screen quad was left out";
        }
    }
    EXPECT_EQ(next, culled.size()) << "the culled list holds a quad the full one has not";

    OffscreenRenderer a(960, 540), b(960, 540);
    a.draw(full, SCREEN, Color4B{0, 0, 0, 255});
    b.draw(culled, SCREEN, Color4B{0, 0, 0, 255});
    SDL_Surface *sa = a.surface(), *sb = b.surface();
    // Equal byte counts must be certain before memcmp reads both buffers.
    ASSERT_EQ(sa->h * sa->pitch, sb->h * sb->pitch);
    // The blue tiles are translucent, so their pixels depend on what was drawn beneath them and in
    // which order; equal images confirm that culling disturbed neither.
    EXPECT_EQ(std::memcmp(sa->pixels, sb->pixels, std::size_t(sa->h * sa->pitch)), 0);
}

TEST_F(DrawCullingTest, TheDirectorCullsItsFrameToTheScreen) {
    Director& director = Director::instance();
    // The design resolution equals SCREEN, so scene coordinates and the culled area share one
    // scale. Of the three tiles only the middle one remains, with its left side at 480 - 16 = 464.
    director.setDesignResolution(SCREEN, FitPolicy::ExactFit);
    Scene* scene = Scene::create();
    scene->addChild(tile({480, 270}));
    scene->addChild(tile({-100, 270}));
    scene->addChild(tile({480, 700}));
    director.runWithScene(scene);
    director.drawFrame();
    ASSERT_EQ(director.lastDrawList().size(), 1u);
    EXPECT_FLOAT_EQ(director.lastDrawList().quads()[0].corners[0].x, 464);
}

TEST_F(DrawCullingTest, ARenderTargetDrawsWhatLiesBeyondTheScreen) {
    OffscreenRenderer screen(960, 540);
    setActiveRenderer(&screen);
    Director& director = Director::instance();
    director.setDesignResolution(SCREEN, FitPolicy::ExactFit);
    Scene* scene = Scene::create();
    RenderTarget* rt = RenderTarget::create(1600, 40);
    scene->addChild(rt);
    director.runWithScene(scene);
    director.drawFrame();
    // Far right of the target: beyond the 960-wide screen, inside the canvas.
    Node* wide = Node::create();
    wide->addChild(ColorLayer::create(Color4B{255, 0, 0, 255}, 100, 40));
    wide->getChildren()[0]->setPosition(1400, 0);
    wide->addChild(tile({1300, 20}));
    rt->renderNode(wide);
    const Image& s = rt->getTexture()->image();
    EXPECT_EQ(s.at(1450, 20).r, 255);
    EXPECT_EQ(s.at(1300, 20).r, 200);
    EXPECT_EQ(s.at(1200, 20).a, 0);
}

}  // namespace
