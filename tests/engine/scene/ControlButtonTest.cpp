/*
 * Feeds synthetic touches through a HeadlessDriver to real buttons in a running scene and checks
 * which of them fire. Buttons made by addButton push their id onto the shared `fired` vector, so
 * its content shows both who answered a touch and in what order. The scene has to be set running
 * before buttons join it and touches are sent, and the Director singleton is reset after each test
 * so that no state carries over.
 */
#include "engine/scene/ControlButton.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/director/Director.h"
#include "engine/director/HeadlessDriver.h"
#include "engine/render/Texture.h"
#include "engine/scene/NineSliceSprite.h"
#include "engine/scene/Scene.h"

using namespace engine;

namespace {

class ControlButtonTest : public ::testing::Test {
protected:
    void SetUp() override {
        scene = Scene::create();
        driver.runScene(scene);
    }
    void TearDown() override { Director::instance().reset(); }

    // A 100 x 60 button centred at `centre` that records its presses.
    ControlButton* addButton(Vec2 centre, int id, int priority = 0) {
        NineSliceSprite* bg = NineSliceSprite::createWithTexture(Texture::createBlank("b", 20, 20),
                                                                 Rect(0, 0, 20, 20));
        ControlButton* b = ControlButton::create(bg);
        b->setPreferredSize(Size(100, 60));
        b->setTouchPriority(priority);
        b->setPosition(centre);
        b->setOnTouchUpInside([this, id](ControlButton*) { fired.push_back(id); });
        scene->addChild(b);
        return b;
    }

    HeadlessDriver driver;
    Scene* scene = nullptr;
    std::vector<int> fired;
};

TEST_F(ControlButtonTest, FiresOnReleaseInside) {
    ControlButton* b = addButton(Vec2(200, 200), 1);
    EXPECT_EQ(b->getBackgroundSprite()->getPreferredSize(), Size(100, 60));
    driver.touchBegan(Vec2(180, 190));
    EXPECT_TRUE(b->isHighlighted());
    EXPECT_TRUE(fired.empty());  // nothing on press
    driver.touchEnded(Vec2(240, 220));
    EXPECT_EQ(fired, std::vector<int>{1});
    EXPECT_FALSE(b->isHighlighted());
}

TEST_F(ControlButtonTest, SlidingOffAndReleasingOutsideDoesNothing) {
    ControlButton* b = addButton(Vec2(200, 200), 1);
    driver.touchBegan(Vec2(200, 200));
    driver.touchMoved(Vec2(400, 400));
    EXPECT_FALSE(b->isHighlighted());
    driver.touchEnded(Vec2(400, 400));
    driver.tap(Vec2(260, 200));  // just outside the right edge (250)
    EXPECT_TRUE(fired.empty());
}

// Both buttons cover the same area. A result of {2} alone shows that -20 is asked before 0 and
// that the touch stops there; without swallowing, id 1 would be recorded as well.
TEST_F(ControlButtonTest, LowerPriorityTakesTheTouchAndSwallowsIt) {
    addButton(Vec2(200, 200), 1, 0);
    addButton(Vec2(200, 200), 2, -20);  // a dialog's button above the screen's
    driver.tap(Vec2(200, 200));
    EXPECT_EQ(fired, std::vector<int>{2});
}

TEST_F(ControlButtonTest, HiddenDisabledOrRemovedButtonsIgnoreTouches) {
    ControlButton* hidden = addButton(Vec2(100, 100), 1);
    hidden->setVisible(false);
    Node* parent = Node::create();
    scene->addChild(parent);
    ControlButton* inHidden = addButton(Vec2(400, 100), 2);
    // Removal gives up the scene's reference, so this one keeps the button alive until its new
    // parent holds it. The removal must come first, because addChild refuses a node that still has
    // a parent.
    inHidden->retain();
    inHidden->removeFromParent();
    parent->addChild(inHidden);
    inHidden->release();
    parent->setVisible(false);
    ControlButton* disabled = addButton(Vec2(700, 100), 3);
    disabled->setEnabled(false);
    ControlButton* removed = addButton(Vec2(700, 400), 4);
    removed->removeFromParent();
    // The four centres lie at least 300 apart and a button is 100 x 60, so each tap can reach just
    // the button it is meant for.
    for (Vec2 p : {Vec2(100, 100), Vec2(400, 100), Vec2(700, 100), Vec2(700, 400)}) driver.tap(p);
    EXPECT_TRUE(fired.empty());
}

TEST_F(ControlButtonTest, HandlerMayRemoveItsOwnButton) {
    ControlButton* b = addButton(Vec2(200, 200), 1);
    // Replaces the recording handler from addButton, so 9 is recorded instead of 1. The button
    // leaves the scene while its own callback is still running, and the second tap must then find
    // nothing to press.
    b->setOnTouchUpInside([this](ControlButton* sender) {
        fired.push_back(9);
        sender->removeFromParent();
    });
    driver.tap(Vec2(200, 200));
    driver.tap(Vec2(200, 200));
    EXPECT_EQ(fired, std::vector<int>{9});
}

}  // namespace
