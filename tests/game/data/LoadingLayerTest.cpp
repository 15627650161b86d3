/*
 * Exercises the busy overlay through AppCenter, whose prompt and dismiss calls add and remove
 * LoadingLayer nodes in the director's running scene. The tests find overlays by their tag, send
 * touches through the director's dispatcher and advance time with a headless driver. Director,
 * file lookup, sprite frame cache and log sink are shared by the whole process, so the fixture
 * resets the director around each test, and tests that change the resource root put it back
 * themselves.
 */
#include "game/data/LoadingLayer.h"

#include "engine/armature/ArmatureNode.h"
#include "engine/armature/ArmaturePlayer.h"
#include "engine/director/HeadlessDriver.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/assets/FileUtils.h"
#include "engine/assets/SpriteFrame.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/base/Log.h"
#include "engine/base/ReleasePool.h"
#include "engine/director/Director.h"
#include "engine/director/TouchDispatcher.h"
#include "engine/render/Texture.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/Scene.h"
#include "game/data/AppCenter.h"
#include "tests/support/TempDir.h"

namespace {

using engine::Director;

// A screen layer that wants every touch, at the next best priority.
class TouchProbe : public engine::Layer {
public:
    // The new probe goes to the release pool, so the caller holds no reference of its own and must
    // not delete it.
    static TouchProbe* create(int priority) {
        auto* probe = new TouchProbe();
        probe->setTouchPriority(priority);
        probe->setTouchEnabled(true);
        probe->autorelease();
        return probe;
    }
    // Returning true claims the touch, which is what lets the matching end event reach this layer.
    bool onTouchBegan(engine::Touch*) override {
        ++began;
        return true;
    }
    void onTouchEnded(engine::Touch*) override { ++ended; }
    int began = 0;
    int ended = 0;
};

// Runs an empty scene for each test and records the log lines written meanwhile.
class LoadingLayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Starts from a clean director, whatever an earlier test left running.
        Director::instance().reset();
        engine::setLogSink([this](const std::string& line) { logLines.push_back(line); });
        scene = engine::Scene::create();
        Director::instance().runWithScene(scene);
    }
    void TearDown() override {
        // The reset comes first so that lines logged during it still reach logLines. The sink must
        // then go before the fixture is destroyed, because its lambda holds this.
        Director::instance().reset();
        engine::setLogSink(nullptr);
    }

    // Counts direct children of the scene only, adding one for each whose tag matches.
    int overlays() const {
        int count = 0;
        for (engine::Node* child : scene->getChildren())
            count += child->getTag() == LoadingLayer::TAG;
        return count;
    }

    // Sends one complete touch with a small move, so a layer that takes it sees three events.
    void tap() {
        engine::TouchDispatcher& touches = Director::instance().touchDispatcher();
        touches.touchBegan({100, 100});
        touches.touchMoved({110, 100});
        touches.touchEnded({110, 100});
    }

    engine::Scene* scene = nullptr;
    std::vector<std::string> logLines;
};

// Overlays stack, so two prompts need two dismissals. A third dismissal finds none and must leave
// the unrelated node with tag 7 alone.
TEST_F(LoadingLayerTest, EachPromptAddsOneOverlayAndEachDismissRemovesOne) {
    engine::Node* other = engine::Node::create();
    scene->addChild(other, 0, 7);

    AppCenter::promptLoadingUI();
    AppCenter::promptLoadingUI();
    EXPECT_EQ(overlays(), 2);
    AppCenter::dissmissLoadingUI();
    EXPECT_EQ(overlays(), 1);
    AppCenter::dissmissLoadingUI();
    EXPECT_EQ(overlays(), 0);
    AppCenter::dissmissLoadingUI();
    EXPECT_EQ(overlays(), 0);
    EXPECT_EQ(scene->getChildByTag(7), other);
    // Drains pending releases before counting, so the one remaining child is the node added by the
    // test.
    engine::ReleasePool::current().drain();
    EXPECT_EQ(scene->getChildrenCount(), 1u);
}

// The probe has to stay untouched while even one overlay remains; after the last dismissal the
// same tap reaches it once.
TEST_F(LoadingLayerTest, OverlayTakesEveryTouchUntilTheLastOneIsDismissed) {
    TouchProbe* screen = TouchProbe::create(-128);
    scene->addChild(screen);

    AppCenter::promptLoadingUI();
    AppCenter::promptLoadingUI();
    logLines.clear();  // the missing animation sheet
    tap();
    EXPECT_EQ(screen->began, 0);
    // Two overlays are present, yet there are three lines and not six: one overlay takes the touch
    // and the other doesn't see it.
    EXPECT_EQ(logLines.size(), 3u) << "began, moved and ended each log a line";

    AppCenter::dissmissLoadingUI();
    tap();
    EXPECT_EQ(screen->began, 0);

    AppCenter::dissmissLoadingUI();
    tap();
    EXPECT_EQ(screen->began, 1);
    EXPECT_EQ(screen->ended, 1);
}

TEST_F(LoadingLayerTest, OverlayCoversTheScreenAboveEverythingElse) {
    // A node with a high order shows that the overlay is placed last even then, not just above
    // nodes of order 0.
    scene->addChild(engine::Node::create(), 1000);
    AppCenter::promptLoadingUI();
    engine::Node* overlay = scene->getChildByTag(LoadingLayer::TAG);
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(scene->getChildren().back(), overlay);
    EXPECT_EQ(overlay->getContentSize(), Director::instance().getVisibleSize());

    ASSERT_FALSE(overlay->getChildren().empty());
    // The shade must be the first child, so that the animation is drawn over it. The cast gives
    // null if another node type stands there.
    auto* shade = dynamic_cast<engine::ColorLayer*>(overlay->getChildren().front());
    ASSERT_NE(shade, nullptr);
    EXPECT_EQ(shade->getOpacity(), LoadingLayer::SHADE_OPACITY);
    EXPECT_EQ(shade->getContentSize(), Director::instance().getVisibleSize());
    EXPECT_EQ(shade->getColor(), engine::Color3B::black());
}

TEST_F(LoadingLayerTest, PromptRegistersTheAnimationFramesWithTheirTexture) {
    // Must outlive the prompt below, which reads the sheet from this directory.
    testutil::TempDir res;
    std::filesystem::create_directories(res.file("loading_anim"));
    // The sheet names another image: the overlay's own texture name wins.
    std::ofstream(res.file(LoadingLayer::ANIMATION_FRAMES))
        << R"({"texture": "other.png", "frames": {"spin_0.png": {"x": 0, "y": 0, "w": 8, "h": 8}}})";
    engine::FileUtils::instance().setResourceRoot(res.path());

    AppCenter::promptLoadingUI();
    // Restores the lookup as soon as the prompt has read its files. The checks that follow use the
    // frame cache and need no disk access.
    engine::FileUtils::instance().reset();
    engine::SpriteFrameCache& frames = engine::SpriteFrameCache::instance();
    EXPECT_TRUE(frames.isSheetLoaded(LoadingLayer::ANIMATION_FRAMES));
    ASSERT_TRUE(frames.hasSpriteFrame("spin_0.png"));
    engine::Texture* texture = frames.getSpriteFrameByName("spin_0.png")->getTexture();
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->name(), LoadingLayer::ANIMATION_TEXTURE);
    EXPECT_EQ(overlays(), 1);
}

// With the sheet absent the overlay is still added, and the second prompt must leave the log
// length unchanged.
TEST_F(LoadingLayerTest, MissingAnimationIsReportedOnceAndTheOverlayStillShows) {
    AppCenter::promptLoadingUI();
    std::size_t first = logLines.size();
    AppCenter::promptLoadingUI();
    EXPECT_EQ(overlays(), 2);
    EXPECT_EQ(logLines.size(), first) << "the second overlay reports nothing new";
    std::size_t sheet = 0;
    // Counts the lines that name the sheet, since other messages may be logged too.
    for (const std::string& line : logLines)
        sheet += line.find(LoadingLayer::ANIMATION_FRAMES) != std::string::npos;
    EXPECT_EQ(sheet, 1u);
}

TEST_F(LoadingLayerTest, OverlayPlaysTheLoadingAnimation) {
    engine::FileUtils::instance().setResourceRoot(BRAWLER_RES_DIR);
    AppCenter::promptLoadingUI();
    engine::FileUtils::instance().reset();
    engine::Node* overlay = scene->getChildByTag(LoadingLayer::TAG);
    ASSERT_NE(overlay, nullptr);
    auto* animation =
        dynamic_cast<engine::ArmatureNode*>(overlay->getChildByName(LoadingLayer::ANIMATION_NAME));
    ASSERT_NE(animation, nullptr);
    // An empty node means the art isn't there to play, which skips the test instead of failing it.
    if (animation->empty()) GTEST_SKIP() << "the generated art is not in " << BRAWLER_RES_DIR;
    EXPECT_TRUE(animation->player().isPlaying());
    EXPECT_TRUE(animation->player().isLooping());
}

TEST_F(LoadingLayerTest, AnOverlayNobodyRemovesGoesAfterAMinute) {
    engine::HeadlessDriver driver;
    AppCenter::promptLoadingUI();
    // Stops one second short of the limit, where the overlay must still stand; two more seconds
    // pass the limit by one.
    driver.advanceSeconds(LoadingLayer::GIVE_UP_SECONDS - 1);
    EXPECT_EQ(overlays(), 1);
    driver.advanceSeconds(2);
    EXPECT_EQ(overlays(), 0);
    EXPECT_NE(logLines.back().find("busy overlay: no answer"), std::string::npos);
}

// Stays outside the fixture, because SetUp would start a scene. Both calls must cope with a null
// running scene and must not create one.
TEST(LoadingLayerWithoutScene, PromptAndDismissDoNothingWhenNoSceneRuns) {
    Director::instance().reset();
    ASSERT_EQ(Director::instance().getRunningScene(), nullptr);
    AppCenter::promptLoadingUI();
    AppCenter::dissmissLoadingUI();
    EXPECT_EQ(Director::instance().getRunningScene(), nullptr);
}

}  // namespace
