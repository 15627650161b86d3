/*
 * Checks the quads that panels, images and buttons emit when drawn on their own: position, colour,
 * texture and texture coordinates. Widgets are visited without a scene, with the frames from
 * registerArt() as the only pictures.
 */
#include <gtest/gtest.h>

#include "engine/assets/SpriteFrameCache.h"
#include "engine/base/ReleasePool.h"
#include "engine/director/Director.h"
#include "engine/render/DrawList.h"
#include "engine/ui/ButtonWidget.h"
#include "engine/ui/ImageWidget.h"
#include "engine/ui/PanelWidget.h"
#include "tests/engine/ui/UiTestArt.h"

namespace {

using engine::DrawList;
using engine::Vec2;

class WidgetDrawTest : public ::testing::Test {
protected:
    void SetUp() override { texture_ = uitest::registerArt(); }
    void TearDown() override {
        engine::Director::instance().reset();
        engine::SpriteFrameCache::instance().removeSpriteFrames();
    }
    // The opacity argument stands in for what a parent would pass down; the identity transform
    // leaves just the widget's own position in the corners.
    DrawList draw(engine::Node* n, uint8_t opacity = 255) {
        DrawList list;
        n->visit(list, engine::Affine::identity(), opacity);
        return list;
    }
    engine::Texture* texture_ = nullptr;
};

TEST_F(WidgetDrawTest, PanelFillsItsColourThenStretchesItsPicture) {
    engine::PanelWidget* panel = engine::PanelWidget::create();
    panel->setContentSize({200, 100});
    panel->setPosition(10, 20);
    EXPECT_EQ(draw(panel).size(), 0u);  // neither colour nor picture: nothing
    panel->setBackgroundColor({0, 0, 40, 200});
    panel->setBackgroundImage("u_icon.png");
    DrawList list = draw(panel, 128);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list.quads()[0].texture, nullptr);
    // 200 * 128 / 255 is 100.4, stored as 100.
    EXPECT_EQ(list.quads()[0].color.a, 100);  // 200 of the panel times 128 inherited
    EXPECT_EQ(list.quads()[1].texture, texture_);
    EXPECT_EQ(list.quads()[1].corners[0], Vec2(10, 20));
    EXPECT_EQ(list.quads()[1].corners[2], Vec2(210, 120));
    // Corner 0 is the lower left, while v counts down from the top of the texture, so it takes the
    // frame's bottom row: (50 + 10) / 100 = 0.6.
    EXPECT_EQ(list.quads()[1].uv[0], Vec2(0.5f, 0.6f));  // frame (50, 50) 10 x 10 of 100 x 100
}

TEST_F(WidgetDrawTest, PicturesTakeTheirOwnSizeUntilResizedAndUnknownOnesDrawNothing) {
    engine::ImageWidget* image = engine::ImageWidget::create("u_icon.png");
    EXPECT_EQ(image->getContentSize(), engine::Size(10, 10));
    image->setContentSize({40, 20});
    image->setPosition(100, 100);  // anchor (0.5, 0.5)
    DrawList list = draw(image);
    ASSERT_EQ(list.size(), 1u);
    // The centre is at (100, 100) and half the size is (20, 10), which gives (80, 90).
    EXPECT_EQ(list.quads()[0].corners[0], Vec2(80, 90));
    image->loadTexture("u_btn.png");  // a new picture brings its own size
    EXPECT_EQ(image->getContentSize(), engine::Size(40, 20));

    // An unknown frame still yields a usable button, which draws once a known picture is loaded.
    engine::ButtonWidget* button = engine::ButtonWidget::create("no_such_frame.png");
    EXPECT_EQ(draw(button).size(), 0u);
    button->loadTextureNormal("u_btn.png");
    EXPECT_EQ(button->getContentSize(), engine::Size(40, 20));
    EXPECT_EQ(draw(button).size(), 1u);
}

}  // namespace
