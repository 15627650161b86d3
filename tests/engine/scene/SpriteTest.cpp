#include "engine/scene/Sprite.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/SpriteFrame.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/render/DrawList.h"
#include "engine/render/Texture.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SpriteBatch.h"

namespace {

using engine::Affine;
using engine::DrawList;
using engine::Rect;
using engine::Sprite;
using engine::Texture;
using engine::Vec2;

class SpriteTest : public ::testing::Test {
protected:
    void SetUp() override {
        sheet_ = Texture::createBlank("sheet", 200, 100);
        other_ = Texture::createBlank("other", 8, 8);
    }
    void TearDown() override {
        // A test's sink may refer to a local vector of that test, so it must not stay installed
        // for the next one.
        engine::setLogSink(nullptr);
        engine::Director::instance().reset();
    }
    DrawList visit(engine::Node* root) {
        DrawList list;
        root->visit(list, Affine::identity(), 255);
        return list;
    }
    Texture* sheet_;
    Texture* other_;
};

void expectNear(Vec2 a, Vec2 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
}

TEST_F(SpriteTest, TextureRectSetsSizeAndMapsUvFromTopLeft) {
    Sprite* s = Sprite::createWithTexture(sheet_, Rect(50, 20, 100, 40));
    EXPECT_EQ(s->getContentSize(), engine::Size(100, 40));
    s->setAnchorPoint({0, 0});
    s->setPosition(10, 10);
    DrawList list = visit(s);
    ASSERT_EQ(list.size(), 1u);
    const engine::DrawQuad& q = list.quads()[0];
    EXPECT_EQ(q.texture, sheet_);
    expectNear(q.corners[0], {10, 10});
    expectNear(q.corners[2], {110, 50});
    // The rect covers x 50 to 150 of 200 and y 20 to 60 of 100. That makes u run from 0.25 to 0.75
    // and v from 0.6 at the bottom to 0.2 at the top, since v grows downwards while the corners
    // grow upwards.
    expectNear(q.uv[0], {0.25f, 0.6f});  // bottom-left: bottom row of the rect
    expectNear(q.uv[2], {0.75f, 0.2f});  // top-right
}

TEST_F(SpriteTest, FlipsMirrorTextureCoordinates) {
    struct Case {
        bool flipX, flipY;
        Vec2 bottomLeftUv;
    };
    // A flip swaps the two ends of one axis: 0.25 becomes 0.75 in u, and 0.6 becomes 0.2 in v.
    const Case cases[] = {{false, false, {0.25f, 0.6f}},
                          {true, false, {0.75f, 0.6f}},
                          {false, true, {0.25f, 0.2f}},
                          {true, true, {0.75f, 0.2f}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.flipX << c.flipY);
        Sprite* s = Sprite::createWithTexture(sheet_, Rect(50, 20, 100, 40));
        s->setFlippedX(c.flipX);
        s->setFlippedY(c.flipY);
        DrawList list = visit(s);
        ASSERT_EQ(list.size(), 1u);
        expectNear(list.quads()[0].uv[0], c.bottomLeftUv);
        // The sprite sits at the origin with its anchor in the centre, so its corner is minus half
        // of 100 x 40.
        expectNear(list.quads()[0].corners[0], {-50, -20});  // flips do not move the quad
    }
}

TEST_F(SpriteTest, OpacityColourAndVisibilityReachTheQuads) {
    engine::Node* root = engine::Node::create();
    root->setOpacity(128);
    Sprite* s = Sprite::createWithTexture(sheet_);
    s->setColor({10, 20, 30});
    root->addChild(s);
    Sprite* hidden = Sprite::createWithTexture(sheet_);
    hidden->setVisible(false);
    // This child is itself visible. It must still not be drawn, because a hidden node takes its
    // whole subtree with it.
    hidden->addChild(Sprite::createWithTexture(sheet_));
    root->addChild(hidden);
    DrawList list = visit(root);
    ASSERT_EQ(list.size(), 1u);
    // The sprite sets no opacity, so the 128 comes down from the root, while the colour is its
    // own.
    EXPECT_EQ(list.quads()[0].color, (engine::Color4B{10, 20, 30, 128}));
}

TEST_F(SpriteTest, NegativeZChildrenDrawBeforeTheirParent) {
    Sprite* parent = Sprite::createWithTexture(sheet_);
    // The child that draws last is added first, so the order of the quads can only come from the z
    // values.
    parent->addChild(Sprite::createWithTexture(other_), 1);
    parent->addChild(Sprite::createWithTexture(other_), -1);
    DrawList list = visit(parent);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list.quads()[0].texture, other_);
    EXPECT_EQ(list.quads()[1].texture, sheet_);
    EXPECT_EQ(list.quads()[2].texture, other_);
}

TEST_F(SpriteTest, BatchChildrenFormOneContiguousRun) {
    engine::Node* root = engine::Node::create();
    root->addChild(Sprite::createWithTexture(other_), 0);
    engine::SpriteBatch* batch = engine::SpriteBatch::createWithTexture(sheet_);
    root->addChild(batch, 1);
    // Each of the four sprites has a child, placed in turn above and below it, and the sprites'
    // own z runs against the order of adding. The batch therefore yields 8 quads in a mixed order,
    // and with the sprite before and the one after the list holds 10.
    for (int i = 0; i < 4; ++i) {
        Sprite* s = Sprite::createWithTexture(sheet_, Rect(float(i) * 10, 0, 10, 10));
        s->addChild(Sprite::createWithTexture(sheet_, Rect(0, 50, 5, 5)), i % 2 ? -1 : 1);
        batch->addChild(s, 3 - i);
    }
    root->addChild(Sprite::createWithTexture(other_), 2);
    DrawList list = visit(root);
    ASSERT_EQ(list.size(), 10u);
    EXPECT_EQ(list.quads().front().texture, other_);
    EXPECT_EQ(list.quads().back().texture, other_);
    // Skips the first and last quad, which belong to the sprites outside the batch.
    for (std::size_t i = 1; i + 1 < list.size(); ++i) EXPECT_EQ(list.quads()[i].texture, sheet_);
}

TEST_F(SpriteTest, BatchReportsAChildOfAnotherTexture) {
    std::vector<std::string> lines;
    engine::setLogSink([&](const std::string& l) { lines.push_back(l); });
    engine::SpriteBatch* batch = engine::SpriteBatch::createWithTexture(sheet_);
    batch->addChild(Sprite::createWithTexture(sheet_));
    EXPECT_TRUE(lines.empty());
    batch->addChild(Sprite::createWithTexture(other_));
    EXPECT_EQ(lines.size(), 1u);
    EXPECT_EQ(batch->getChildrenCount(), 2u);  // kept, so holders stay valid
    // Said once per batch, however many strays follow (a whole arena built
    // before its sheets are loaded adds thousands).
    for (int i = 0; i < 50; ++i) batch->addChild(Sprite::create());
    EXPECT_EQ(lines.size(), 1u);
    engine::SpriteBatch::createWithTexture(sheet_)->addChild(engine::Node::create());
    EXPECT_EQ(lines.size(), 2u);
}

// A batch stays silent about a child without art only if the batch has no art either. If one side
// has a real texture the mismatch is logged, and so is a node that is not a sprite, whatever the
// batch holds.
TEST_F(SpriteTest, BatchIsQuietOnlyWhenArtIsMissingOnBothSides) {
    struct Case {
        const char* name;
        Texture* batchTexture;
        engine::Node* child;
        bool logged;
    };
    Texture* gone = Texture::createEmpty("gone.png");
    const Case cases[] = {
        {"missing frame in a batch of a missing image", gone, Sprite::create(), false},
        {"missing image in a batch of a missing image", gone,
         Sprite::createWithTexture(Texture::createEmpty("gone2.png")), false},
        {"missing frame in a batch without texture", nullptr, Sprite::create(), false},
        {"missing frame in a batch of real art", sheet_, Sprite::create(), true},
        {"real art in a batch of a missing image", gone, Sprite::createWithTexture(other_), true},
        {"a plain node in a batch of a missing image", gone, engine::Node::create(), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> lines;
        // The sink refers to the lines of this round, so it is removed before they go out of
        // scope.
        engine::setLogSink([&](const std::string& l) { lines.push_back(l); });
        engine::SpriteBatch::createWithTexture(c.batchTexture)->addChild(c.child);
        engine::setLogSink(nullptr);
        EXPECT_EQ(lines.size(), c.logged ? 1u : 0u);
    }
}

TEST_F(SpriteTest, SpriteFrameSetsTextureAndRect) {
    engine::SpriteFrame* frame = engine::SpriteFrame::create(sheet_, Rect(10, 10, 30, 20));
    Sprite* s = Sprite::createWithSpriteFrame(frame);
    EXPECT_EQ(s->getTexture(), sheet_);
    EXPECT_EQ(s->getTextureRect(), Rect(10, 10, 30, 20));
    EXPECT_TRUE(s->isFrameDisplayed(frame));
    // The texture stays the same, so a changed rect alone is enough for the frame to count as no
    // longer shown.
    s->setTextureRect(Rect(0, 0, 5, 5));
    EXPECT_FALSE(s->isFrameDisplayed(frame));
}

TEST_F(SpriteTest, EmptyTextureAndNoTextureDrawNothing) {
    engine::Node* root = engine::Node::create();
    // One sprite has no texture at all and the other has a texture without pixels; neither may
    // leave a quad behind.
    root->addChild(Sprite::create());
    root->addChild(Sprite::createWithTexture(Texture::createEmpty("gone.png")));
    EXPECT_EQ(visit(root).size(), 0u);
}

TEST_F(SpriteTest, ColorLayerIsOneSolidQuadOfItsSize) {
    engine::ColorLayer* layer = engine::ColorLayer::create({255, 0, 0, 100}, 40, 30);
    layer->setPosition(5, 5);
    DrawList list = visit(layer);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list.quads()[0].texture, nullptr);
    EXPECT_EQ(list.quads()[0].color, (engine::Color4B{255, 0, 0, 100}));
    // The layer's position is its bottom-left corner, unlike a sprite's, which is its centre by
    // default.
    expectNear(list.quads()[0].corners[0], {5, 5});
    expectNear(list.quads()[0].corners[2], {45, 35});
    EXPECT_EQ(engine::ColorLayer::create()->getContentSize(),
              engine::Director::instance().getVisibleSize());
}

}  // namespace
