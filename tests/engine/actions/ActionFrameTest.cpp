/*
 * Checks how actions behave when whole Director frames drive them, including pausing and resuming
 * as a node leaves and enters the scene. Each test starts from a reset Director with an empty
 * running scene, advances a counted number of frames at 30 per second and then reads the node.
 */
#include <gtest/gtest.h>

#include "engine/actions/Delay.h"
#include "engine/actions/FadeTo.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/RemoveSelf.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/Sequence.h"
#include "engine/base/ReleasePool.h"
#include "engine/director/Director.h"
#include "engine/director/HeadlessDriver.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace {

using namespace engine;

// Actions driven by whole Director frames: scheduler, actions, pool drain.
class ActionFrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        Director::instance().reset();
        scene = Scene::create();
        driver.runScene(scene);
    }
    void TearDown() override { Director::instance().reset(); }

    HeadlessDriver driver;
    // Not retained here; the running scene is kept alive by the Director.
    Scene* scene = nullptr;
};

TEST_F(ActionFrameTest, BannerFadesInWaitsFadesOutAndRemovesItself) {
    Node* banner = Node::create();
    banner->setOpacity(0);
    scene->addChild(banner);
    banner->runAction(Sequence::create(FadeTo::create(0.75f, 255), Delay::create(2.5f),
                                       FadeTo::create(0.75f, 0), RemoveSelf::create()));
    driver.advanceFrames(23);  // 0.75 s is 22.5 frames
    EXPECT_EQ(banner->getOpacity(), 255);
    // Up to frame 119, which is 3.967 s of the 4 s: the last fade has one frame left, so the
    // opacity is low (about 11) but not yet 0.
    driver.advanceFrames(119 - 23);
    ASSERT_EQ(scene->getChildrenCount(), 1u);
    EXPECT_GT(banner->getOpacity(), 0);
    driver.advanceFrames(1);  // 4 s: the last fade ends and the banner goes in the same frame
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

TEST_F(ActionFrameTest, ActionsOfANodeOutsideTheSceneWaitUntilItEnters) {
    Node* icon = Node::create();
    // Outside the scene no parent holds the icon, so this reference keeps it alive when the pool
    // drains.
    icon->retain();
    icon->runAction(RepeatForever::create(
        Sequence::create(MoveBy::create(0.7f, {0, 10}), MoveBy::create(0.7f, {0, -10}))));
    driver.advanceFrames(10);
    EXPECT_EQ(icon->getPositionY(), 0.0f);
    scene->addChild(icon);
    // 0.7 s is 21 frames. The ten frames before the icon entered do not count, so the first move
    // ends exactly here.
    driver.advanceFrames(21);
    EXPECT_EQ(icon->getPositionY(), 10.0f);
    scene->removeChild(icon, false);  // leaves without clean-up: paused, not stopped
    driver.advanceFrames(30);
    EXPECT_EQ(icon->getPositionY(), 10.0f);
    EXPECT_EQ(icon->getNumberOfRunningActions(), 1u);
    scene->addChild(icon);
    // The repeat goes on where it was paused, at the start of the downward move, and 21 frames
    // bring the icon back to 0.
    driver.advanceFrames(21);
    EXPECT_EQ(icon->getPositionY(), 0.0f);
    scene->removeChild(icon, false);
    icon->release();  // destroyed with a paused action: the manager must forget it
    driver.advanceFrames(5);
}

}  // namespace
