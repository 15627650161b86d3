// ProgressBar and RadialProgress geometry.
#include <gtest/gtest.h>

#include "engine/director/Director.h"
#include "engine/render/DrawList.h"
#include "engine/render/Texture.h"
#include "engine/scene/ProgressBar.h"
#include "engine/scene/RadialProgress.h"
#include "engine/scene/Sprite.h"

using namespace engine;

namespace {

class ProgressTest : public ::testing::Test {
protected:
    void TearDown() override { Director::instance().reset(); }
    // At 100 points wide, a percentage across the bar is also a width in points.
    Sprite* sprite() { return Sprite::createWithTexture(Texture::createBlank("bar", 100, 20)); }
};

TEST_F(ProgressTest, BarShowsThePartThePercentageAsksFor) {
    // The midpoint is the place, as a fraction of the size, that the bar shrinks towards, and the
    // rate says how far each axis follows the percentage. An axis with rate 0 stays full. With
    // midpoint x 1 at 30 percent the left edge is 100 - 30 = 70; with 0.5 at 50 percent the hidden
    // 50 points are split, 25 on each side.
    struct Case {
        Vec2 midpoint, rate;
        float percent;
        Rect expected;
    };
    const Case cases[] = {
        {{0, 0.5f}, {1, 0}, 100, Rect(0, 0, 100, 20)},
        {{0, 0.5f}, {1, 0}, 30, Rect(0, 0, 30, 20)},      // health bar: shrinks to the left
        {{1, 0.5f}, {1, 0}, 30, Rect(70, 0, 30, 20)},     // grows from the right
        {{0.5f, 0.5f}, {1, 0}, 50, Rect(25, 0, 50, 20)},  // from the centre
        {{0, 0}, {0, 1}, 25, Rect(0, 0, 100, 5)},         // vertical
        {{0, 0.5f}, {1, 0}, 150, Rect(0, 0, 100, 20)},    // clamped
        {{0, 0.5f}, {1, 0}, -5, Rect(0, 0, 0, 20)},
    };
    for (const Case& c : cases) {
        ProgressBar* bar = ProgressBar::create(sprite());
        bar->setMidpoint(c.midpoint);
        bar->setBarChangeRate(c.rate);
        bar->setPercentage(c.percent);
        Rect r = bar->visibleRect();
        EXPECT_NEAR(r.minX(), c.expected.minX(), 1e-4) << c.percent;
        EXPECT_NEAR(r.minY(), c.expected.minY(), 1e-4) << c.percent;
        EXPECT_NEAR(r.size.width, c.expected.size.width, 1e-4) << c.percent;
        EXPECT_NEAR(r.size.height, c.expected.size.height, 1e-4) << c.percent;
    }
}

TEST_F(ProgressTest, BarTexturesOnlyTheShownPart) {
    ProgressBar* bar = ProgressBar::create(sprite());
    bar->setAnchorPoint(Vec2(0, 0));
    bar->setMidpoint(Vec2(0, 0.5f));
    bar->setBarChangeRate(Vec2(1, 0));
    bar->setPercentage(40);
    DrawList list;
    bar->visit(list, Affine::identity(), 255);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_FLOAT_EQ(list.quads()[0].corners[1].x, 40);
    // The right edge stops at 40 of 100 points and u stops at 0.4 with it, so the picture is cut
    // off and not squeezed.
    EXPECT_FLOAT_EQ(list.quads()[0].uv[1].x, 0.4f);
    bar->setPercentage(0);
    // Without the clear the quad from the first visit would still be counted. At 0 percent the bar
    // adds no quad at all, not even one of zero width.
    list.clear();
    bar->visit(list, Affine::identity(), 255);
    EXPECT_EQ(list.size(), 0u);
}

TEST_F(ProgressTest, RadialSweepsClockwiseFromTwelve) {
    RadialProgress* ring = RadialProgress::create(sprite());  // 100 x 20
    ring->setMidpoint(Vec2(0.5f, 0.5f));
    // No percentage has been set yet, and an empty sweep has no outline, not even the centre
    // point.
    EXPECT_TRUE(ring->outline().empty());
    ring->setPercentage(25);  // a quarter turn: from top-middle to right-middle
    std::vector<Vec2> q = ring->outline();
    // The points are the centre, the start at the top middle, the corner passed on the way and the
    // end of the sweep. The corner is needed because the outline follows the edge of the rectangle
    // and not a circle.
    ASSERT_EQ(q.size(), 4u);
    EXPECT_EQ(q[0], Vec2(50, 10));
    EXPECT_NEAR(q[1].x, 50, 1e-3);
    EXPECT_NEAR(q[1].y, 20, 1e-3);
    EXPECT_EQ(q[2], Vec2(100, 20));
    EXPECT_NEAR(q[3].x, 100, 1e-3);
    EXPECT_NEAR(q[3].y, 10, 1e-3);
    ring->setPercentage(100);
    std::vector<Vec2> full = ring->outline();
    EXPECT_EQ(full.size(), 7u);  // centre, start, four corners, end
    DrawList list;
    ring->visit(list, Affine::identity(), 255);
    // The outline is drawn as a fan around its first point, one quad per triangle, and 7 points
    // make 5 triangles.
    EXPECT_EQ(list.size(), full.size() - 2);
}

// Both tint with their own colour and opacity times the sprite's.
TEST_F(ProgressTest, QuadsCarryTheNodeAndSpriteTintsTogether) {
    Sprite* shape = sprite();
    shape->setColor(Color3B{255, 128, 0});
    shape->setOpacity(128);
    ProgressBar* bar = ProgressBar::create(shape);
    RadialProgress* ring = RadialProgress::create(shape);
    bar->setPercentage(50);
    ring->setPercentage(50);
    // The casts give both list elements one type, without which the loop could not deduce the
    // list.
    for (Node* node : {static_cast<Node*>(bar), static_cast<Node*>(ring)}) {
        node->setColor(Color3B{255, 255, 51});
        DrawList list;
        node->visit(list, Affine::identity(), 128);
        ASSERT_FALSE(list.quads().empty());
        // Alpha is the sprite's 128 times the 128 passed to visit, over 255, which gives 64. The
        // node's own opacity is left alone. Blue is 51 times the sprite's 0.
        EXPECT_EQ(list.quads()[0].color, (Color4B{255, 128, 0, 64}));
    }
}

}  // namespace
