/*
 * Tests the on-screen movement pad with a base of known size, so that zones, radius and positions
 * can be worked out by hand. Touches enter through the Director's dispatcher in screen
 * coordinates, while the pad's own positions are relative to PAD_AT. A touch may move the base, a
 * drag moves the knob and posts EVT_MOVE_DIR, and ending the drag posts EVT_MOVE_STOP. Fading
 * needs frames, so the opacity checks step the Director first.
 */
#include "game/ui/battle/TouchPad.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "engine/assets/TextureCache.h"
#include "engine/base/ReleasePool.h"
#include "engine/director/Director.h"
#include "engine/director/TouchDispatcher.h"
#include "engine/render/Texture.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "game/app/EventId.h"
#include "game/app/RotateCache.h"
#include "tests/game/support/EventRecorder.h"

namespace {

using engine::Director;
using engine::Vec2;

// These sizes give a base centre of (60, 50) and a knob radius of 120 * 0.5 * 0.8 = 48, the
// numbers used in the tests below.
constexpr float PAD_W = 120, PAD_H = 100;
const Vec2 PAD_AT(25, 25);

// Formats a number as the pad does in its payload, so that directions can be compared as exact
// text.
std::string asText(float v) {
    char text[64];
    std::snprintf(text, sizeof text, "%f", static_cast<double>(v));
    return text;
}

// A pad placed as the battle screen does, in a running scene, with base and
// knob images of known size.
class TouchPadTest : public ::testing::Test {
protected:
    void SetUp() override {
        Director::instance().reset();
        // Both pictures go into the cache before the pad is created, since the base's size decides
        // the radius and the zones.
        auto& cache = engine::TextureCache::instance();
        cache.addTexture("ui/controlPad.png",
                         engine::Texture::createBlank("ui/controlPad.png", int(PAD_W), int(PAD_H)));
        cache.addTexture("ui/padCenter.png",
                         engine::Texture::createBlank("ui/padCenter.png", 40, 40));
        scene = engine::Scene::create();
        // The scene already runs when the pad is added, so the pad enters at once and can take
        // touches without a frame being drawn.
        Director::instance().runWithScene(scene);
        pad = TouchPad::create();
        ASSERT_NE(pad, nullptr);
        pad->setMoveFollow(true);
        pad->setTouchSize(1.25f);
        pad->setPosition(PAD_AT);
        scene->addChild(pad);
    }
    void TearDown() override {
        Director::instance().reset();
        engine::ReleasePool::current().drain();
    }

    engine::TouchDispatcher& touches() { return Director::instance().touchDispatcher(); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) Director::instance().drawFrame();
    }
    // The base's resting place, relative to the pad. The same point is the knob's centre inside
    // the base.
    Vec2 home() const { return Vec2(PAD_W / 2, PAD_H / 2); }
    uint8_t baseOpacity() const { return pad->getPadBase()->getOpacity(); }

    engine::Scene* scene = nullptr;
    TouchPad* pad = nullptr;
    EventRecorder events{EVT_MOVE_DIR, EVT_MOVE_STOP};
};

TEST_F(TouchPadTest, InvisibleUntilTouchedAndKnobRadiusFromBaseWidth) {
    EXPECT_EQ(baseOpacity(), 0);
    EXPECT_EQ(pad->getPadKnob()->getOpacity(), 0);
    EXPECT_FLOAT_EQ(pad->getKnobRadius(), PAD_W * 0.5f * 0.8f);
    EXPECT_EQ(pad->getPadBase()->getPosition(), home());
}

TEST_F(TouchPadTest, TouchThatDoesNotMovePostsNothing) {
    touches().touchBegan(PAD_AT + Vec2(80, 60));
    EXPECT_EQ(pad->getPadBase()->getPosition(), Vec2(80, 60));  // follows the thumb
    frames(20);
    EXPECT_EQ(baseOpacity(), 255);
    touches().touchEnded(PAD_AT + Vec2(80, 60));
    // Without a move there was no direction to stop, so not even EVT_MOVE_STOP is posted.
    EXPECT_TRUE(events.posts().empty());
    frames(20);
    // After a touch the pad fades to a faint 25, not back to the 0 it had before first use.
    EXPECT_EQ(baseOpacity(), 25);
}

struct ZoneCase {
    Vec2 offset;
    bool follows;
};

// Zone at touch start: 0 <= dx < 1.5 * 1.25 * 120 = 225, 0 <= dy < 1.25 * 100 = 125.
const ZoneCase START_ZONE[] = {
    {{0, 0}, true},     {{224, 124}, true}, {{225, 10}, false},
    {{10, 125}, false}, {{-1, 10}, false},  {{10, -0.5f}, false},
};

TEST_F(TouchPadTest, BaseJumpsOnlyToTouchesStartingInsideTheZone) {
    for (const ZoneCase& c : START_ZONE) {
        // A touch that was followed leaves the base away from home. Putting it back lets the next
        // case show whether the base jumped or stayed.
        pad->getPadBase()->setPosition(home());
        touches().touchBegan(PAD_AT + c.offset);
        EXPECT_EQ(pad->getPadBase()->getPosition(), c.follows ? c.offset : home())
            << c.offset.x << "," << c.offset.y;
        touches().touchEnded(PAD_AT + c.offset);
    }
}

TEST_F(TouchPadTest, DragWithinRadiusMovesKnobWithThumb) {
    touches().touchBegan(PAD_AT + Vec2(80, 60));
    touches().touchMoved(PAD_AT + Vec2(80 + 24, 60 - 32));  // 40 px, radius 48
    // The base has jumped to (80, 60), yet the knob is compared with home: its position counts
    // inside the base, and the offset is the thumb's way from the base's centre.
    EXPECT_EQ(pad->getPadKnob()->getPosition(), home() + Vec2(24, -32));
    const EventRecorder::Post* dir = events.last(EVT_MOVE_DIR);
    ASSERT_NE(dir, nullptr);
    // The direction is the direction helper's (3-decimal reduced) unit vector, as "%f".
    Vec2 n = RotateCache::GetInstance()->DirNormalize(Vec2(24, -32));
    EXPECT_EQ(dir->args.getString("x"), asText(n.x));
    EXPECT_EQ(dir->args.getString("y"), asText(n.y));
    EXPECT_NEAR(n.x, 0.6f, 1e-4);
}

TEST_F(TouchPadTest, DragPastTheRadiusHoldsKnobOnTheRim) {
    touches().touchBegan(PAD_AT + Vec2(60, 50));
    touches().touchMoved(PAD_AT + Vec2(60 + 90, 50 + 120));  // 150 px away, inside the zone
    Vec2 knob = pad->getPadKnob()->getPosition() - home();
    // The offset (90, 120) is 150 long, with direction (0.6, 0.8). Held at radius 48, the knob
    // stands at (28.8, 38.4) from the centre.
    EXPECT_NEAR(knob.length(), pad->getKnobRadius(), 1e-3);
    EXPECT_NEAR(knob.x, 0.6f * pad->getKnobRadius(), 1e-3);
    EXPECT_NEAR(knob.y, 0.8f * pad->getKnobRadius(), 1e-3);
    const EventRecorder::Post* dir = events.last(EVT_MOVE_DIR);
    ASSERT_NE(dir, nullptr);
    EXPECT_FLOAT_EQ(dir->args.getFloat("x"), 0.6f);
    EXPECT_FLOAT_EQ(dir->args.getFloat("y"), 0.8f);
}

// A move event at the very point of the touch has no direction to normalise. The pad then posts
// (1, 0), whereas a touch with no move event posts nothing.
TEST_F(TouchPadTest, ZeroOffsetPostsRight) {
    touches().touchBegan(PAD_AT + Vec2(60, 50));
    touches().touchMoved(PAD_AT + Vec2(60, 50));
    const EventRecorder::Post* dir = events.last(EVT_MOVE_DIR);
    ASSERT_NE(dir, nullptr);
    EXPECT_FLOAT_EQ(dir->args.getFloat("x"), 1);
    EXPECT_FLOAT_EQ(dir->args.getFloat("y"), 0);
}

TEST_F(TouchPadTest, LeavingTheZoneKeepsTheLastDirectionAndDimsThePad) {
    touches().touchBegan(PAD_AT + Vec2(60, 50));
    touches().touchMoved(PAD_AT + Vec2(100, 50));
    ASSERT_EQ(events.count(EVT_MOVE_DIR), 1u);
    frames(20);
    ASSERT_EQ(baseOpacity(), 255);
    // Enlarged zone: dx < 225 + 60 = 285, dy < 125 + 50 = 175.
    touches().touchMoved(PAD_AT + Vec2(300, 50));
    // Each of the two moves breaks one limit only: 300 is past 285 across, and 180 is past 175 up.
    // Neither posts a direction or a stop, so the fighter goes on as before.
    touches().touchMoved(PAD_AT + Vec2(100, 180));
    EXPECT_EQ(events.count(EVT_MOVE_DIR), 1u);
    EXPECT_EQ(events.count(EVT_MOVE_STOP), 0u);
    frames(20);
    EXPECT_EQ(baseOpacity(), 25);
    touches().touchMoved(PAD_AT + Vec2(280, 170));  // back inside the enlarged zone
    // The drag was not dropped outside the zone, so coming back posts again without a new touch.
    EXPECT_EQ(events.count(EVT_MOVE_DIR), 2u);
    touches().touchEnded(PAD_AT + Vec2(280, 170));
    EXPECT_EQ(events.count(EVT_MOVE_STOP), 1u);
    EXPECT_EQ(pad->getPadKnob()->getPosition(), home());
}

TEST_F(TouchPadTest, NewTouchDuringADragForgetsTheDrag) {
    touches().touchBegan(PAD_AT + Vec2(60, 50));
    touches().touchMoved(PAD_AT + Vec2(100, 50));
    // Relative to the pad this is (775, 375), far outside the start zone. It still clears the
    // earlier drag, so the end of this touch posts no stop.
    touches().touchBegan(Vec2(800, 400));  // elsewhere on the screen
    touches().touchEnded(Vec2(800, 400));
    EXPECT_EQ(events.count(EVT_MOVE_STOP), 0u);
}

TEST_F(TouchPadTest, DisabledPadClaimsTouchesButDoesNothing) {
    pad->setTouchEnable(false);
    // The handlers are called directly with a hand-made touch, which lets the test see what
    // onTouchBegan returns.
    engine::Touch touch{PAD_AT + Vec2(60, 50), PAD_AT + Vec2(60, 50), PAD_AT + Vec2(60, 50)};
    EXPECT_TRUE(pad->onTouchBegan(&touch));
    touch.location = PAD_AT + Vec2(100, 50);
    pad->onTouchMoved(&touch);
    pad->onTouchEnded(&touch);
    EXPECT_TRUE(events.posts().empty());
    EXPECT_EQ(pad->getPadBase()->getPosition(), home());
}

TEST_F(TouchPadTest, FixedModeShowsThePadAtHome) {
    // Moves the base to (10, 10) first, so that the switch to fixed mode has something to bring
    // back.
    touches().touchBegan(PAD_AT + Vec2(10, 10));
    touches().touchEnded(PAD_AT + Vec2(10, 10));
    pad->setMoveFollow(false);
    EXPECT_EQ(pad->getPadBase()->getPosition(), home());
    frames(20);
    EXPECT_EQ(baseOpacity(), 255);
    // This point lies inside the start zone, so in follow mode the base would have jumped to it.
    touches().touchBegan(PAD_AT + Vec2(100, 20));
    EXPECT_EQ(pad->getPadBase()->getPosition(), home());  // no longer follows
}

TEST_F(TouchPadTest, LeavingTheSceneUnregisters) {
    ASSERT_TRUE(touches().hasHandler(pad));
    // Removal may drop the scene's last reference, so the pad is kept alive for the check and
    // released after it.
    pad->retain();
    pad->removeFromParent();
    EXPECT_FALSE(touches().hasHandler(pad));
    pad->release();
}

}  // namespace
