// TextLabel and DigitLabel: what they put in the draw list.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/assets/TextureCache.h"
#include "engine/base/ReleasePool.h"
#include "engine/director/Director.h"
#include "engine/render/DrawList.h"
#include "engine/render/Texture.h"
#include "engine/scene/DigitLabel.h"
#include "engine/scene/TextLabel.h"

using namespace engine;

namespace {

class LabelTest : public ::testing::Test {
protected:
    void TearDown() override { Director::instance().reset(); }

    // Visits the node as a root at full opacity and returns a fresh list, so repeated calls do not
    // add up.
    DrawList drawn(Node* node) {
        DrawList list;
        node->visit(list, Affine::identity(), 255);
        return list;
    }
};

// The sizes are read without drawing first, so creating the label and setting its string must both
// update them. Two letters against eight would be a quarter of the width; asking for less than
// half leaves room for padding.
TEST_F(LabelTest, TextLabelIsSizedByItsTextAtOnce) {
    TextLabel* label = TextLabel::create("xxxxxxxx", "Arial", 14);
    Size eight = label->getContentSize();
    EXPECT_GT(eight.width, 40);
    EXPECT_GE(eight.height, 14);
    label->setString("xx");
    EXPECT_LT(label->getContentSize().width, eight.width / 2);
    EXPECT_EQ(label->getString(), "xx");
    EXPECT_EQ(label->getAnchorPoint(), Vec2(0.5f, 0.5f));
}

TEST_F(LabelTest, TextLabelDrawsOneTintedQuadCentredOnItsAnchor) {
    TextLabel* label = TextLabel::create("Lv.1", "Arial-Bold", 14);
    label->setColor(Color3B{99, 49, 12});
    label->setOpacity(128);
    label->setPosition(100, 50);
    DrawList list = drawn(label);
    ASSERT_EQ(list.size(), 1u);
    const DrawQuad& q = list.quads()[0];
    // The tint and the node's opacity travel together in the quad's colour, with the opacity as
    // alpha.
    EXPECT_EQ(q.color, (Color4B{99, 49, 12, 128}));
    Size size = label->getContentSize();
    // corners[0] is the bottom left and corners[2] the top right, so each lies half the text's
    // size from the position (100, 50).
    EXPECT_FLOAT_EQ(q.corners[0].x, 100 - size.width / 2);
    EXPECT_FLOAT_EQ(q.corners[2].y, 50 + size.height / 2);
}

// The outline is copies of the glyphs under them, in the outline colour with
// the label's opacity, offset by whole units within a disc of its width and a half.
TEST_F(LabelTest, OutlineDrawsOffsetCopiesUnderTheGlyphs) {
    struct Case {
        float width;
        size_t copies;
        int reach;  // largest offset along one axis
    };
    const Case CASES[] = {{0, 0, 0}, {1, 8, 1}, {2, 20, 2}, {1.5f, 12, 2}};
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.width);
        TextLabel* label = TextLabel::create("0/5", "Arial", 20);
        label->setColor(Color3B{255, 255, 255});
        label->setOpacity(200);
        label->setOutline(Color3B{20, 30, 70}, c.width);
        label->setPosition(100, 50);
        DrawList list = drawn(label);
        ASSERT_EQ(list.size(), c.copies + 1);
        const DrawQuad& glyphs = list.quads().back();
        EXPECT_EQ(glyphs.color, (Color4B{255, 255, 255, 200}));
        int reach = 0;
        for (size_t i = 0; i < c.copies; ++i) {
            const DrawQuad& q = list.quads()[i];
            EXPECT_EQ(q.color, (Color4B{20, 30, 70, 200}));
            EXPECT_EQ(q.texture, glyphs.texture);
            float dx = q.corners[0].x - glyphs.corners[0].x;
            float dy = q.corners[0].y - glyphs.corners[0].y;
            EXPECT_FALSE(dx == 0 && dy == 0);
            EXPECT_EQ(dx, std::round(dx));
            EXPECT_LE(dx * dx + dy * dy, (c.width + 0.5f) * (c.width + 0.5f));
            reach = std::max(reach, int(std::abs(dx)));
        }
        EXPECT_EQ(reach, c.reach);
    }
}

// Given explicit dimensions, the label keeps 120 x 40 whatever its text is, so layout does not
// jump when an empty label is filled later.
TEST_F(LabelTest, EmptyTextDrawsNothingAndKeepsTheDimensions) {
    TextLabel* label =
        TextLabel::create("", "Arial", 32, Size(120, 40), TextHAlign::Center, TextVAlign::Center);
    EXPECT_EQ(label->getContentSize(), Size(120, 40));
    EXPECT_EQ(drawn(label).size(), 0u);
    label->setString("x3");
    EXPECT_EQ(label->getContentSize(), Size(120, 40));
    EXPECT_EQ(drawn(label).size(), 1u);
}

// A 4 x 3 atlas of 22 x 40 cells, registered under a name as a loaded file would be.
void addAtlas(const char* name) {
    TextureCache::instance().addTexture(name, Texture::createBlank(name, 88, 120));
}

// A cell's index is the character minus the first one, counted row by row over 4 columns. '3' -
// '/' is 4, so column 0 of row 1 at (0, 40); ':' - '/' is 11, so column 3 of row 2 at (66, 80).
// '.' gives -1 and 'A' gives 18, both outside the 12 cells.
TEST_F(LabelTest, DigitLabelCellsStartAtTheGivenCharacter) {
    addAtlas("digits.png");
    DigitLabel* label = DigitLabel::create("06:00", "digits.png", 22, 40, '/');
    struct Case {
        char c;
        bool found;
        Rect cell;
    };
    const Case cases[] = {
        {'/', true, Rect(0, 0, 22, 40)},
        {'0', true, Rect(22, 0, 22, 40)},
        {'3', true, Rect(0, 40, 22, 40)},   // second row
        {':', true, Rect(66, 80, 22, 40)},  // cell 11
        {'.', false, Rect()},               // before the first cell
        {'A', false, Rect()},               // past the last cell (12 cells)
    };
    for (const Case& c : cases) {
        Rect cell;
        EXPECT_EQ(label->cellFor(c.c, cell), c.found) << c.c;
        // The rectangle is compared just for characters that have a cell; for the others the
        // return value alone counts.
        if (c.found) {
            EXPECT_EQ(cell, c.cell) << c.c;
        }
    }
}

TEST_F(LabelTest, DigitLabelLaysCharactersOutLeftToRight) {
    addAtlas("digits.png");
    DigitLabel* label = DigitLabel::create("12", "digits.png", 22, 40, '/');
    // With the anchor at the corner, a quad's x is directly the character's offset from the start
    // of the text.
    label->setAnchorPoint(Vec2(0, 0));
    EXPECT_EQ(label->getContentSize(), Size(44, 40));
    DrawList list = drawn(label);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_FLOAT_EQ(list.quads()[0].corners[0].x, 0);
    EXPECT_FLOAT_EQ(list.quads()[1].corners[0].x, 22);
    // '1' is cell 2 of row 0: u from 44/88 to 66/88.
    EXPECT_FLOAT_EQ(list.quads()[0].uv[0].x, 0.5f);
    EXPECT_FLOAT_EQ(list.quads()[0].uv[1].x, 0.75f);
    label->setString("1A2");  // 'A' has no cell: a gap, no quad
    list = drawn(label);
    ASSERT_EQ(list.size(), 2u);
    // The character without a cell still takes up 22, so '2' starts at 44 and the width is 3 x 22
    // = 66, although there are two quads.
    EXPECT_FLOAT_EQ(list.quads()[1].corners[0].x, 44);
    EXPECT_EQ(label->getContentSize(), Size(66, 40));
}

// The size follows from the number of characters and the cell size, not from the texture, so it
// holds even when the atlas cannot be loaded.
TEST_F(LabelTest, DigitLabelOnAMissingAtlasDrawsNothing) {
    DigitLabel* label = DigitLabel::create("0", "no-such-atlas.png", 22, 40, '/');
    EXPECT_EQ(drawn(label).size(), 0u);
    EXPECT_EQ(label->getContentSize(), Size(22, 40));
}

}  // namespace
