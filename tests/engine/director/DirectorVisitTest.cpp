/*
 * Checks what the director still does when it runs without a renderer and is told to skip the
 * scene visit. The headless driver advances frames by hand, and the tests compare the resulting
 * draw list with the update and frame counts. The director is a singleton, so the fixture resets
 * it after each test; otherwise the flag and the running scene would carry over.
 */
#include <gtest/gtest.h>

#include "engine/director/Director.h"
#include "engine/director/HeadlessDriver.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"

namespace {

using engine::Director;

// A layer counting its per-frame updates.
class CountingLayer : public engine::Layer {
public:
    static CountingLayer* create() { return initOrDiscard(new CountingLayer()); }
    void onEnter() override {
        engine::Layer::onEnter();
        scheduleUpdate();
    }
    void update(float) override { ++updates; }
    int updates = 0;
};

class DirectorVisitTest : public ::testing::Test {
protected:
    void TearDown() override { Director::instance().reset(); }
    engine::HeadlessDriver driver;
};

TEST_F(DirectorVisitTest, SimulationWithoutRendererSkipsTheVisitButNotTheFrame) {
    Director& d = Director::instance();
    engine::Scene* scene = engine::Scene::create();
    auto* layer = CountingLayer::create();
    scene->addChild(layer);
    scene->addChild(engine::ColorLayer::create({1, 2, 3, 255}, 10, 10));
    driver.runScene(scene);

    d.setVisitWithoutRenderer(false);
    driver.advanceFrames(3);
    EXPECT_EQ(d.lastDrawList().size(), 0u);
    EXPECT_EQ(layer->updates, 3);
    EXPECT_EQ(d.getTotalFrames(), 3u);

    // With the visit back on, the ColorLayer gives the one entry; CountingLayer adds none.
    d.setVisitWithoutRenderer(true);
    driver.advanceFrames(1);
    EXPECT_EQ(d.lastDrawList().size(), 1u);
}

TEST_F(DirectorVisitTest, FadeTransitionStillRunsAndEndsWithoutTheVisit) {
    Director& d = Director::instance();
    driver.runScene(engine::Scene::create());
    d.setVisitWithoutRenderer(false);
    engine::Scene* next = engine::Scene::create();
    // At 30 frames per second the 0.4 s fade takes 12 frames: after 6 the new scene already runs
    // under the overlay, and 6 + 8 = 14 frames lie past its end.
    d.replaceScene(next, 0.4f);
    driver.advanceFrames(6);
    EXPECT_EQ(d.getRunningScene(), next);
    EXPECT_TRUE(d.isInTransition());
    EXPECT_EQ(d.lastDrawList().size(), 1u);  // the fade overlay alone
    driver.advanceFrames(8);
    EXPECT_FALSE(d.isInTransition());
}

TEST_F(DirectorVisitTest, ResetTurnsTheVisitBackOn) {
    Director::instance().setVisitWithoutRenderer(false);
    Director::instance().reset();
    EXPECT_TRUE(Director::instance().isVisitWithoutRenderer());
}

}  // namespace
