#include "engine/scene/RenderTarget.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/director/Director.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/render/sdl/OffscreenRenderer.h"
#include "engine/scene/ColorLayer.h"
#include "tests/engine/render/PixelProbe.h"

using namespace engine;
using enginetest::pixelAt;

namespace {

class RenderTargetTest : public ::testing::Test {
protected:
    void TearDown() override {
        // The active renderer may be the fixture's own screen member, so the pointer is dropped
        // before that member is destroyed.
        setActiveRenderer(nullptr);
        Director::instance().reset();
    }
    OffscreenRenderer screen{960, 540};
};

TEST_F(RenderTargetTest, StoresTheDrawingUpsideDown) {
    setActiveRenderer(&screen);
    RenderTarget* rt = RenderTarget::create(40, 20);
    ColorLayer* top = ColorLayer::create(Color4B{255, 0, 0, 255}, 40, 10);
    top->setPosition(0, 10);  // upper half of the picture
    rt->renderNode(top);
    const Image& s = rt->getTexture()->image();
    EXPECT_EQ(s.at(20, 15).r, 255);  // last rows of memory = top of the picture
    EXPECT_EQ(s.at(20, 4).a, 0);
}

TEST_F(RenderTargetTest, TheNodeItselfShowsItTheRightWayUp) {
    setActiveRenderer(&screen);
    RenderTarget* rt = RenderTarget::create(40, 20);
    ColorLayer* top = ColorLayer::create(Color4B{255, 0, 0, 255}, 40, 10);
    top->setPosition(0, 10);
    rt->renderNode(top);
    DrawList list;
    rt->visit(list, Affine::identity(), 255);
    ASSERT_EQ(list.size(), 1u);
    screen.draw(list, Size(960, 540), Color4B{0, 0, 0, 255});
    // Screen rows count down from the top, so row 540 - 15 lies 15 points above the bottom edge,
    // inside the red half at 10 to 20.
    EXPECT_EQ(pixelAt(screen.surface(), 20, 540 - 15).r, 255);  // upper half red
    EXPECT_EQ(pixelAt(screen.surface(), 20, 540 - 5).r, 0);
}

TEST_F(RenderTargetTest, WithoutARendererNothingIsDrawn) {
    RenderTarget* rt = RenderTarget::create(8, 8);
    uint64_t revision = rt->getTexture()->revision();
    rt->renderNode(ColorLayer::create(Color4B{255, 0, 0, 255}, 8, 8));
    EXPECT_EQ(rt->getTexture()->revision(), revision);
    rt->clear(Color4B{0, 0, 255, 255});
    EXPECT_EQ(rt->getTexture()->image().at(3, 3).b, 255);
}

}  // namespace
