// The renderer's native entries behind JNI, in an EGL context of the test's
// own on Mesa: the first init launches the game drawn by GL; after the context
// is lost and a new one made, a second init rebuilds the GL state in order and
// the next frame is the one drawn before the loss.
#include "host/android/AndroidLifecycle.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/assets/FileUtils.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Notifier.h"
#include "engine/director/Director.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/gl/GlRenderer.h"
#include "engine/storage/KeyValueStore.h"
#include "host/desktop/EglOffscreenContext.h"

namespace {

constexpr int W = 960, H = 540;
// The title screen has finished fading in and stands still by then.
constexpr int SETTLED_FRAMES = 45;

TEST(AndroidLifecycle, ASecondInitRebuildsTheGlStateAndDrawsTheSameFrame) {
    engine::KeyValueStore::setSharedPath(engine::KeyValueStore::IN_MEMORY);
    engine::FileUtils::instance().setResourceRoot(BRAWLER_RES_DIR);
    engine::AudioEngine::instance().setDeviceWanted(false);
    int foregrounds = 0;
    engine::Notifier::instance().addObserver(&foregrounds, "event_come_to_foreground",
                                             [&](engine::RefCounted*) { ++foregrounds; });
    std::string why;
    auto context = EglOffscreenContext::create(W, H, why);
    ASSERT_TRUE(context) << why;

    AndroidLifecycle& lifecycle = AndroidLifecycle::instance();
    lifecycle.init(W, H);
    ASSERT_NE(lifecycle.application(), nullptr);
    engine::GlRenderer* gl = lifecycle.renderer();
    ASSERT_TRUE(gl && gl->valid());
    EXPECT_EQ(engine::activeRenderer(), gl);
    for (int i = 0; i < SETTLED_FRAMES; ++i) lifecycle.render();
    engine::Image before;
    ASSERT_TRUE(gl->readPixels(before));
    const size_t uploadsBefore = gl->textures().uploads(), textures = gl->textures().size();
    ASSERT_GT(textures, 0u);
    EXPECT_EQ(uploadsBefore, textures) << "each texture went up once";
    EXPECT_EQ(gl->shaders().loads(), 1u);
    EXPECT_EQ(foregrounds, 0);
    GameApplication* app = lifecycle.application();
    engine::Scene* title = engine::Director::instance().getRunningScene();

    context.reset();  // the context is lost, and every GL object with it
    context = EglOffscreenContext::create(W, H, why);
    ASSERT_TRUE(context) << why;
    lifecycle.init(W, H);
    EXPECT_EQ(gl->shaders().loads(), 2u);
    EXPECT_EQ(gl->primitives().inits(), 2u);
    EXPECT_EQ(gl->textures().uploads(), 2 * uploadsBefore) << "each texture went up again";
    EXPECT_EQ(foregrounds, 1);
    EXPECT_EQ(lifecycle.application(), app) << "the application is not touched";
    EXPECT_EQ(lifecycle.renderer(), gl);
    EXPECT_EQ(engine::Director::instance().getRunningScene(), title) << "no second title scene";

    lifecycle.render();
    engine::Image after;
    ASSERT_TRUE(gl->readPixels(after));
    EXPECT_TRUE(after.rgba == before.rgba) << "the frame after the loss differs";
    EXPECT_EQ(gl->textures().uploads(), 2 * uploadsBefore);
    EXPECT_EQ(gl->erroredFrames(), 0u);
    engine::Notifier::instance().removeAllObservers(&foregrounds);
    engine::Director::instance().reset();
}

}  // namespace
