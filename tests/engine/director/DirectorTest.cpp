/*
 * Runs the director without a display, frame by frame, and checks scene changes, fades, game time,
 * release-pool drains, coordinate mapping, touch registration and the back key. Tests hand scenes
 * to the director, let `HeadlessDriver` advance whole frames at 30 per second, and then read the
 * director's state, the last draw list or a journal written by the scenes. The director is a
 * single shared instance, so every test must end with a `reset`; the fixture does it in
 * `TearDown`.
 */
#include "engine/director/Director.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/ReleasePool.h"
#include "engine/director/HeadlessDriver.h"
#include "engine/director/Scheduler.h"
#include "engine/director/TouchDispatcher.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"

namespace {

using engine::Director;
using engine::HeadlessDriver;
using engine::Scene;

class DirectorTest : public ::testing::Test {
protected:
    void TearDown() override { Director::instance().reset(); }
    Director& d = Director::instance();
    HeadlessDriver driver;
    std::vector<std::string> journal;  // outlives the scenes, which die in TearDown
};

// A scene that notes when it enters and exits, by frame.
class JournalScene : public Scene {
public:
    // The caller gets no reference of its own: unless the director takes the scene over, it dies
    // at the next pool drain.
    static JournalScene* create(std::vector<std::string>* journal, std::string name) {
        auto* s = new JournalScene(journal, std::move(name));
        s->autorelease();
        return s;
    }
    // Writes through the journal pointer and asks the director for the frame, so both must still
    // be there when the scene dies.
    ~JournalScene() override { journal_->push_back(stamp("dead")); }
    void onEnter() override {
        journal_->push_back(stamp("enter"));
        Scene::onEnter();
    }
    void onExit() override {
        journal_->push_back(stamp("exit"));
        Scene::onExit();
    }

private:
    JournalScene(std::vector<std::string>* journal, std::string name)
        : journal_(journal), name_(std::move(name)) {}
    // The number counts completed frames, so "@0" means before or during the first frame.
    std::string stamp(const char* what) const {
        return name_ + " " + what + " @" + std::to_string(Director::instance().getTotalFrames());
    }
    std::vector<std::string>* journal_;
    std::string name_;
};

TEST_F(DirectorTest, RunWithSceneEntersAtOnce) {
    JournalScene* a = JournalScene::create(&journal, "a");
    d.runWithScene(a);
    EXPECT_EQ(d.getRunningScene(), a);
    EXPECT_TRUE(a->isRunning());
    EXPECT_EQ(journal, std::vector<std::string>{"a enter @0"});
}

TEST_F(DirectorTest, ReplaceSceneSwitchesInTheNextFrameAndFreesTheOld) {
    d.runWithScene(JournalScene::create(&journal, "a"));
    driver.advanceFrames(2);
    JournalScene* b = JournalScene::create(&journal, "b");
    d.replaceScene(b);
    // The request just waits for now; "a" runs on until the next frame begins the switch.
    EXPECT_NE(d.getRunningScene(), b);
    driver.advanceFrames(1);
    EXPECT_EQ(d.getRunningScene(), b);
    // The order matters: the old scene has left and been freed before the new one enters.
    EXPECT_EQ(journal,
              (std::vector<std::string>{"a enter @0", "a exit @2", "a dead @2", "b enter @2"}));
}

TEST_F(DirectorTest, FadeSwitchesAtHalfTimeAndCoversWithTheColour) {
    d.runWithScene(JournalScene::create(&journal, "a"));
    JournalScene* b = JournalScene::create(&journal, "b");
    d.replaceScene(b, 0.8f, {255, 255, 255});  // 24 frames, switch after 12
    std::vector<int> alphas;
    // Two frames more than the fade lasts, to see that the cover is gone afterwards.
    for (int i = 0; i < 26; ++i) {
        driver.advanceFrames(1);
        const auto& quads = d.lastDrawList().quads();
        bool inFade = i < 24;
        ASSERT_EQ(quads.empty(), !inFade) << "frame " << i + 1;
        if (inFade) {
            EXPECT_EQ(quads.back().color.r, 255);
            alphas.push_back(quads.back().color.a);
        }
        // The flag falls with the 24th frame (`i` = 23), although that frame still draws a cover,
        // with alpha 0.
        EXPECT_EQ(d.isInTransition(), i < 23);
        // The switch falls in the 12th frame (`i` = 11), when 11 frames are completed, hence "@11"
        // in the journal.
        EXPECT_EQ(d.getRunningScene() == b, i >= 11) << "frame " << i + 1;
    }
    EXPECT_EQ(journal,
              (std::vector<std::string>{"a enter @0", "a exit @11", "a dead @11", "b enter @11"}));
    // Stops here if a frame is missing, since the indexes below rely on 24 values.
    ASSERT_EQ(alphas.size(), 24u);
    // 255 / 12 is 21.25, cut to 21.
    EXPECT_EQ(alphas[0], 21);    // 1/12 covered
    EXPECT_EQ(alphas[11], 255);  // the switch frame is fully covered
    EXPECT_EQ(alphas[23], 0);
    for (int i = 1; i < 12; ++i) EXPECT_GT(alphas[i], alphas[i - 1]);
    for (int i = 12; i < 24; ++i) EXPECT_LT(alphas[i], alphas[i - 1]);
}

TEST_F(DirectorTest, RequestDuringAFadeWaitsForItsEnd) {
    d.runWithScene(JournalScene::create(&journal, "a"));
    d.replaceScene(JournalScene::create(&journal, "b"), 0.2f);  // 6 frames
    driver.advanceFrames(1);
    d.replaceScene(JournalScene::create(&journal, "c"));
    d.replaceScene(JournalScene::create(&journal, "d"));  // replaces the waiting "c"
    // Nine frames in all: the fade switches to "b" in the third and ends with the sixth, so "d"
    // enters in the seventh, stamped "@6". The dropped "c" dies when the pool drains after the
    // second frame, with the counter already at 2.
    driver.advanceFrames(8);
    // Stamps are frames completed: "@2" happens during the third frame.
    EXPECT_EQ(journal,
              (std::vector<std::string>{"a enter @0", "c dead @2", "a exit @2", "a dead @2",
                                        "b enter @2", "b exit @6", "b dead @6", "d enter @6"}));
}

TEST_F(DirectorTest, StoppedLoopPassesNoGameTime) {
    d.runWithScene(Scene::create());
    int runs = 0;
    // An interval of 0 runs the callback in every frame, so `runs` counts the frames that passed
    // game time.
    d.getRunningScene()->schedule([&](float) { ++runs; }, 0, "tick");
    driver.advanceFrames(2);
    d.stopAnimation();
    EXPECT_FALSE(d.isAnimating());
    driver.advanceFrames(5);
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(d.getTotalFrames(), 2u);
    d.startAnimation();
    driver.advanceFrames(1);
    EXPECT_EQ(runs, 3);
    // Two frames before the stop and one after it; the five in between add nothing.
    EXPECT_NEAR(d.getTotalTime(), 3.0 / 30, 1e-6);
}

TEST_F(DirectorTest, ReleasePoolIsDrainedAfterEachFrame) {
    struct Counted : engine::Node {
        explicit Counted(int* deaths) : deaths_(deaths) {}
        ~Counted() override { ++*deaths_; }
        int* deaths_;
    };
    // The destructors write to this local, so every `Counted` has to die before the test returns,
    // which the last check confirms.
    int deaths = 0;
    d.runWithScene(Scene::create());
    driver.advanceFrames(1);
    auto* kept = new Counted(&deaths);
    kept->autorelease();
    // The parent's reference is what keeps `kept` alive once the pool has drained.
    d.getRunningScene()->addChild(kept);
    (new Counted(&deaths))->autorelease();
    // Made during a frame: dies at that frame's end.
    d.getRunningScene()->scheduleOnce([&](float) { (new Counted(&deaths))->autorelease(); }, 0,
                                      "make");
    driver.advanceFrames(1);
    // The two are the object queued before the frame and the one made inside it.
    EXPECT_EQ(deaths, 2);
    EXPECT_EQ(engine::ReleasePool::current().size(), 0u);
    // The parent held the last reference, so the object dies at once, without another drain.
    kept->removeFromParent();
    EXPECT_EQ(deaths, 3);
}

TEST_F(DirectorTest, ExactFitScalesEachAxisOnItsOwn) {
    d.setDesignResolution({960, 540}, engine::FitPolicy::ExactFit);
    // Width is scaled by 1920 / 960 = 2, height by 540 / 540 = 1.
    d.setFrameSize({1920, 540});
    EXPECT_EQ(d.getVisibleSize(), engine::Size(960, 540));
    EXPECT_EQ(d.getWinSize(), engine::Size(960, 540));
    EXPECT_EQ(d.getVisibleOrigin(), engine::Vec2(0, 0));
    EXPECT_EQ(d.frameToDesign({0, 0}), engine::Vec2(0, 540));  // frame top-left
    EXPECT_EQ(d.frameToDesign({1920, 540}), engine::Vec2(960, 0));
    // The frame's y runs down and the design's runs up: x is 480 / 2 = 240, y is 540 - 135 = 405.
    EXPECT_EQ(d.frameToDesign({480, 135}), engine::Vec2(240, 405));
    EXPECT_EQ(d.view().designToFrame({240, 405}), engine::Vec2(480, 135));
}

TEST_F(DirectorTest, LayersFillTheDesignAreaAtCreation) {
    // Must come before the `create` calls, since the sizes are taken at creation.
    d.setDesignResolution({800, 600}, engine::FitPolicy::ExactFit);
    EXPECT_EQ(engine::Layer::create()->getContentSize(), engine::Size(800, 600));
    EXPECT_EQ(Scene::create()->getContentSize(), engine::Size(800, 600));
}

TEST_F(DirectorTest, DrawFrameVisitsTheRunningScene) {
    Scene* scene = Scene::create();
    scene->addChild(engine::ColorLayer::create({1, 2, 3, 255}, 10, 10));
    d.runWithScene(scene);
    driver.advanceFrames(1);
    // The scene adds no quad of its own; the one found comes from the colour layer.
    ASSERT_EQ(d.lastDrawList().size(), 1u);
    EXPECT_EQ(d.lastDrawList().quads()[0].color, (engine::Color4B{1, 2, 3, 255}));
}

// Layer touch registration follows the running state.
class TouchLayer : public engine::Layer {
public:
    static TouchLayer* create() {
        auto* l = new TouchLayer();
        l->autorelease();
        return l;
    }
    bool onTouchBegan(engine::Touch*) override {
        ++began;
        // Claims the touch, so that its end is delivered to `onTouchEnded` as well.
        return true;
    }
    void onTouchEnded(engine::Touch* t) override { endedAt = t->location; }
    int began = 0;
    engine::Vec2 endedAt;
};

TEST_F(DirectorTest, TouchEnabledLayerIsRegisteredWhileRunning) {
    Scene* scene = Scene::create();
    d.runWithScene(scene);
    TouchLayer* layer = TouchLayer::create();
    layer->setTouchEnabled(true);
    layer->setTouchPriority(-5);
    layer->setSwallowsTouches(true);
    // Enabling touch is not enough: the layer is registered when it enters a running scene.
    EXPECT_FALSE(d.touchDispatcher().hasHandler(layer));
    scene->addChild(layer);
    EXPECT_TRUE(d.touchDispatcher().hasHandler(layer));
    driver.tap({30, 40});
    EXPECT_EQ(layer->began, 1);
    EXPECT_EQ(layer->endedAt, engine::Vec2(30, 40));
    // Keeps the layer alive after its parent lets go, so that its counter can still be read.
    layer->retain();
    layer->removeFromParent();
    EXPECT_FALSE(d.touchDispatcher().hasHandler(layer));
    // The count stays at 1 because a removed layer hears no more touches.
    driver.tap({1, 1});
    EXPECT_EQ(layer->began, 1);
    layer->release();
}

class BackLayer : public engine::Layer {
public:
    static BackLayer* create(int* hits) {
        auto* l = new BackLayer(hits);
        l->autorelease();
        return l;
    }
    // The counter belongs to the test and is touched here alone, so a layer may outlive it as long
    // as no further back key arrives.
    void onKeyBack() override { ++*hits_; }

private:
    explicit BackLayer(int* hits) : hits_(hits) {}
    int* hits_;
};

TEST_F(DirectorTest, BackKeyGoesToTheFrontMostEnabledLayer) {
    int below = 0, above = 0, disabled = 0;
    Scene* scene = Scene::create();
    d.runWithScene(scene);
    BackLayer* a = BackLayer::create(&below);
    a->setKeypadEnabled(true);
    scene->addChild(a, 0);
    BackLayer* b = BackLayer::create(&above);
    b->setKeypadEnabled(true);
    scene->addChild(b, 1);
    // Lies in front of the others at order 2 but has its keypad off, so the key must pass it by,
    // reach "above" and stop there.
    scene->addChild(BackLayer::create(&disabled), 2);
    d.dispatchKeyBack();
    EXPECT_EQ(above, 1);
    EXPECT_EQ(below + disabled, 0);
}

TEST_F(DirectorTest, ResetDropsScenesAndSchedules) {
    d.runWithScene(JournalScene::create(&journal, "a"));
    d.getRunningScene()->schedule([](float) {}, 1, "k");
    d.setAnimationInterval(0.5);
    d.setDisplayStats(true);
    d.reset();
    EXPECT_EQ(d.getRunningScene(), nullptr);
    // No frame has run to drain the pool, so `reset` has to let go of the pool's reference as well
    // as the director's for the scene to die here.
    EXPECT_EQ(journal.back(), "a dead @0");
    EXPECT_EQ(d.getAnimationInterval(), engine::FRAME_SECONDS);
    EXPECT_FALSE(d.isDisplayStats());
}

// Uses no fixture, so it has to call `reset` itself at the end.
TEST(HeadlessDriver, AdvanceSecondsRunsWholeFrames) {
    HeadlessDriver driver;
    Director& d = Director::instance();
    driver.runScene(Scene::create());
    driver.advanceSeconds(1.0);
    // The first scene starts at once and costs no frame, so one second gives exactly 30.
    EXPECT_EQ(d.getTotalFrames(), 30u);
    Scene* next = Scene::create();
    driver.runScene(next);  // replacement takes one frame
    EXPECT_EQ(d.getRunningScene(), next);
    EXPECT_EQ(d.getTotalFrames(), 31u);
    d.reset();
}

}  // namespace
