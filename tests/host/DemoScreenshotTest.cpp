// The demo scene drawn on the offscreen backend, checked by content.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include "tests/support/TempDir.h"

#include <cstdio>
#include <string>

#include "engine/director/Director.h"
#include "engine/director/HeadlessDriver.h"
#include "engine/render/Renderer.h"
#include "engine/render/sdl/OffscreenRenderer.h"
#include "engine/scene/TextLabel.h"
#include "host/desktop/DemoScene.h"
#include "tests/engine/render/PixelProbe.h"

using namespace engine;
using enginetest::near;
using enginetest::pixelAt;

namespace {

constexpr int W = 960, H = 540;

// Scene colours have no alpha, while a screenshot pixel does; full alpha makes the two comparable.
Color4B opaque(Color3B c) {
    return Color4B{c.r, c.g, c.b, 255};
}

// Before each test the demo scene is built, run for ten frames and saved as a PNG, which is loaded
// back as `shot`. Pixel checks read that picture, so anything a test does to the scene later does
// not show in it.
class DemoScreenshotTest : public ::testing::Test {
protected:
    void SetUp() override {
        setActiveRenderer(&offscreen);
        Director::instance().setFrameSize(Size(W, H));
        scene = DemoScene::create();
        driver.runScene(scene);
        driver.advanceFrames(10);
        // A folder of its own: ctest runs the cases of this suite in parallel.
        testutil::TempDir dir;
        std::string path = dir.file("demo_screenshot.png");
        ASSERT_TRUE(offscreen.savePng(path));
        // The picture is in memory from here on, so the tests no longer need the file or its
        // folder.
        shot = IMG_Load(path.c_str());
        ASSERT_NE(shot, nullptr);
    }
    void TearDown() override {
        // TearDown also runs when an assertion in SetUp failed, and `shot` may then still be null.
        if (shot) SDL_FreeSurface(shot);
        // `offscreen` is a member and dies with the fixture, so the global pointer to it is
        // cleared first.
        setActiveRenderer(nullptr);
        Director::instance().reset();
    }
    // Design point (y up) to the screenshot's pixel (y down).
    Color4B at(Vec2 design) { return pixelAt(shot, int(design.x), H - 1 - int(design.y)); }

    OffscreenRenderer offscreen{W, H};
    HeadlessDriver driver;
    DemoScene* scene = nullptr;
    SDL_Surface* shot = nullptr;
};

TEST_F(DemoScreenshotTest, KnownSpritesShowTheirColours) {
    EXPECT_TRUE(near(at(DemoScene::RED_SQUARE), Color4B{255, 0, 0, 255}));
    // Forty units to the right must already be background, which bounds the size of the square as
    // well as its colour.
    EXPECT_TRUE(near(at(DemoScene::RED_SQUARE + Vec2(40, 0)), opaque(DemoScene::BACKGROUND)));
    EXPECT_TRUE(near(at(Vec2(480, 20)), opaque(DemoScene::BACKGROUND)));  // empty corner area
    Color4B spinner = at(DemoScene::SPINNER);
    EXPECT_GT(spinner.g, 180);
    EXPECT_LT(spinner.r, 40);
}

TEST_F(DemoScreenshotTest, RenderTargetAppearsTheRightWayUp) {
    Vec2 c = DemoScene::TARGET_VIEW;
    // A quarter of the height above or below the centre lands in the middle of the upper or lower
    // half. An upside-down target would swap the two colours.
    float quarter = DemoScene::TARGET_SIZE.height / 4;
    EXPECT_TRUE(near(at(c + Vec2(-60, quarter)), opaque(DemoScene::TARGET_TOP)));
    EXPECT_TRUE(near(at(c + Vec2(-60, -quarter)), opaque(DemoScene::TARGET_BOTTOM)));
}

TEST_F(DemoScreenshotTest, TitleLabelInkStaysInsideItsBoundingBox) {
    TextLabel* title = scene->titleLabel();
    Size size = title->getContentSize();
    // TITLE is the centre of the label, so half the size is taken off to get the box's lower left
    // corner.
    Rect box(DemoScene::TITLE.x - size.width / 2, DemoScene::TITLE.y - size.height / 2, size.width,
             size.height);
    ASSERT_GT(box.size.width, 150);
    // Bright pixels (the white text) inside the box, and none in a band around it.
    int inside = 0, around = 0;
    // The scan reaches 12 units past the box on each side. The limit on y keeps at() inside the
    // picture: y = 539 is pixel row 0, and 540 would give row -1.
    for (int y = int(box.minY()) - 12; y < int(box.maxY()) + 12 && y < H; ++y) {
        for (int x = int(box.minX()) - 12; x < int(box.maxX()) + 12; ++x) {
            Color4B p = at(Vec2(float(x), float(y)));
            // One channel under 200 is enough to skip a pixel, so only near-white ones count as
            // ink.
            if (p.r < 200 || p.g < 200 || p.b < 200) continue;
            if (box.containsPoint(Vec2(float(x), float(y))))
                ++inside;
            else
                ++around;
        }
    }
    EXPECT_GT(inside, 300);
    EXPECT_EQ(around, 0);
}

TEST_F(DemoScreenshotTest, ButtonsReactToATapInside) {
    driver.tap(DemoScene::BUTTON_TAP);
    driver.tap(DemoScene::BUTTON_TAP);
    EXPECT_EQ(scene->taps(), 2);
    driver.tap(DemoScene::BUTTON_RESET);
    EXPECT_EQ(scene->taps(), 0);
}

}  // namespace
