/*
 * Checks how a nine-slice sprite divides its image when it is given a preferred size. The tests
 * build a sprite, set its size or insets, visit it into a DrawList and read the geometry back from
 * the quads. Column widths come from the bottom row alone, which stands for the other rows as
 * well.
 */
#include "engine/scene/NineSliceSprite.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/director/Director.h"
#include "engine/render/DrawList.h"
#include "engine/render/Texture.h"

using namespace engine;

namespace {

class NineSliceSpriteTest : public ::testing::Test {
protected:
    void TearDown() override { Director::instance().reset(); }
    NineSliceSprite* make() {  // 30 x 30 image: 10-pixel caps by default
        NineSliceSprite* s = NineSliceSprite::createWithTexture(Texture::createBlank("btn", 30, 30),
                                                                Rect(0, 0, 30, 30));
        // Puts the sprite's lower left corner at the origin; bottomRowWidths depends on it,
        // because it recognises the bottom row by y == 0.
        s->setAnchorPoint(Vec2(0, 0));
        return s;
    }
    // Widths of the bottom row of pieces, left to right.
    static std::vector<float> bottomRowWidths(const DrawList& list) {
        // The widths are not sorted, so they come out in the order the quads were emitted, and an
        // expected vector also fixes that order as left to right.
        std::vector<float> widths;
        for (const DrawQuad& q : list.quads())
            if (q.corners[0].y == 0) widths.push_back(q.corners[1].x - q.corners[0].x);
        return widths;
    }
};

TEST_F(NineSliceSpriteTest, StretchesTheMiddleAndKeepsTheCorners) {
    NineSliceSprite* s = make();
    EXPECT_EQ(s->getPreferredSize(), Size(30, 30));
    s->setPreferredSize(Size(100, 50));
    EXPECT_EQ(s->getContentSize(), Size(100, 50));
    DrawList list;
    s->visit(list, Affine::identity(), 255);
    ASSERT_EQ(list.size(), 9u);
    // The two 10-pixel caps keep their size and the middle takes the rest: 100 - 10 - 10 = 80.
    EXPECT_EQ(bottomRowWidths(list), (std::vector<float>{10, 80, 10}));
    float top = 0;
    for (const DrawQuad& q : list.quads()) top = std::max(top, q.corners[2].y);
    EXPECT_EQ(top, 50);
}

// The caps need 20 but the width is 10, so each side shrinks to 5 rather than overlapping. The
// middle has no width left and yields no quad, hence two entries instead of three.
TEST_F(NineSliceSpriteTest, CornersShrinkWhenThePreferredSizeIsTooSmall) {
    NineSliceSprite* s = make();
    s->setPreferredSize(Size(10, 30));
    DrawList list;
    s->visit(list, Affine::identity(), 255);
    EXPECT_EQ(bottomRowWidths(list), (std::vector<float>{5, 5}));  // the centre column vanishes
}

TEST_F(NineSliceSpriteTest, CapInsetsChooseTheStretchedPiece) {
    NineSliceSprite* s = make();
    // The rectangle marks the stretched middle within the image. It leaves 4 on the left and 30 -
    // 4 - 22 = 4 on the right, so at a width of 60 the middle becomes 52.
    s->setCapInsets(Rect(4, 4, 22, 22));
    s->setPreferredSize(Size(60, 30));
    DrawList list;
    s->visit(list, Affine::identity(), 255);
    EXPECT_EQ(bottomRowWidths(list), (std::vector<float>{4, 52, 4}));
}

TEST_F(NineSliceSpriteTest, UnstretchedImageIsOneQuadOfTheWholeImage) {
    NineSliceSprite* s = make();
    DrawList list;
    s->visit(list, Affine::identity(), 255);
    ASSERT_EQ(list.size(), 1u);
    const DrawQuad& q = list.quads()[0];
    EXPECT_EQ(q.corners[0], Vec2(0, 0));
    EXPECT_EQ(q.corners[2], Vec2(30, 30));
    // Corners run from the bottom left counter-clockwise with y upwards, while v grows downwards
    // in the image. That is why corner 3, the top left, has uv (0, 0) and corner 1, the bottom
    // right, has (1, 1).
    EXPECT_EQ(q.uv[3], Vec2(0, 0));  // top-left of the image at the top-left corner
    EXPECT_EQ(q.uv[1], Vec2(1, 1));
}

TEST_F(NineSliceSpriteTest, MissingImageDrawsNothing) {
    NineSliceSprite* s = NineSliceSprite::create("no-such-image.png");
    s->setPreferredSize(Size(40, 40));
    DrawList list;
    s->visit(list, Affine::identity(), 255);
    EXPECT_EQ(list.size(), 0u);
}

}  // namespace
