/*
 * Checks how the virtual pad merges keys and a stick into one direction and reports changes
 * through callbacks. Each press carries an id for its source, so several keys can hold one action
 * and a whole device can be released by its id range. A direction is reported when it changes, a
 * stop once when movement ends, and a button once per press.
 */
#include "engine/input/VirtualPad.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <vector>

using namespace engine;

namespace {

// 1 / sqrt(2), the size of each component of a diagonal of length 1.
constexpr float D = 0.70710678f;

struct Recorder {
    std::vector<Vec2> directions;
    int stops = 0;
    std::vector<PadAction> buttons;
    void attach(VirtualPad& pad) {
        // The callbacks keep a pointer to this Recorder, so it must not be moved or destroyed
        // while the pad can still report.
        pad.setOnDirection([this](Vec2 v) { directions.push_back(v); });
        pad.setOnStop([this] { ++stops; });
        pad.setOnButton([this](PadAction a) { buttons.push_back(a); });
    }
};

class VirtualPadTest : public ::testing::Test {
protected:
    void SetUp() override { rec.attach(pad); }
    VirtualPad pad;
    Recorder rec;
};

TEST_F(VirtualPadTest, KeyCombinationsGiveTheEightUnitDirections) {
    struct Case {
        std::initializer_list<PadAction> keys;
        Vec2 expected;
    };
    const Case cases[] = {
        {{PAD_UP}, {0, 1}},
        {{PAD_UP, PAD_RIGHT}, {D, D}},
        {{PAD_RIGHT}, {1, 0}},
        {{PAD_DOWN, PAD_RIGHT}, {D, -D}},
        {{PAD_DOWN}, {0, -1}},
        {{PAD_DOWN, PAD_LEFT}, {-D, -D}},
        {{PAD_LEFT}, {-1, 0}},
        {{PAD_UP, PAD_LEFT}, {-D, D}},
        {{PAD_UP, PAD_LEFT, PAD_RIGHT}, {0, 1}},  // opposite keys cancel
    };
    for (const Case& c : cases) {
        VirtualPad p;
        Recorder r;
        r.attach(p);
        int id = 0;
        // Each key gets its own id, as if from separate physical keys. Only the last direction
        // counts, since the keys go down one by one and pass through others, such as up before
        // up-right.
        for (PadAction k : c.keys) p.press(k, ++id);
        ASSERT_FALSE(r.directions.empty());
        Vec2 v = r.directions.back();
        EXPECT_NEAR(v.x, c.expected.x, 1e-5f);
        EXPECT_NEAR(v.y, c.expected.y, 1e-5f);
        EXPECT_NEAR(v.length(), 1.0f, 1e-5f);
        EXPECT_EQ(r.stops, 0);
    }
}

TEST_F(VirtualPadTest, ReleasingAllKeysPostsExactlyOneStop) {
    pad.press(PAD_UP, 1);
    pad.press(PAD_LEFT, 2);
    pad.release(PAD_UP, 1);
    EXPECT_EQ(rec.stops, 0);
    ASSERT_EQ(rec.directions.size(), 3u);  // up, up-left, left
    EXPECT_EQ(rec.directions.back(), Vec2(-1, 0));
    pad.release(PAD_LEFT, 2);
    EXPECT_EQ(rec.stops, 1);
    pad.release(PAD_LEFT, 2);  // a stray release changes nothing
    // Nothing is held any more, so neither this nor the stray release may post a second stop.
    pad.releaseAll();
    EXPECT_EQ(rec.stops, 1);
    EXPECT_FALSE(pad.isMoving());
}

TEST_F(VirtualPadTest, OppositeKeysAloneStopTheMove) {
    pad.press(PAD_LEFT, 1);
    pad.press(PAD_RIGHT, 2);
    // Left and right add up to zero, which counts as no movement although both keys are down.
    // Releasing one brings the other back without a new press.
    EXPECT_EQ(rec.stops, 1);
    pad.release(PAD_LEFT, 1);
    EXPECT_EQ(rec.directions.back(), Vec2(1, 0));
}

TEST_F(VirtualPadTest, TwoKeysOnOneActionHoldItUntilBothAreReleased) {
    pad.press(PAD_UP, 10);                 // W
    pad.press(PAD_UP, 20);                 // Up arrow
    EXPECT_EQ(rec.directions.size(), 1u);  // unchanged direction is not reported again
    pad.release(PAD_UP, 10);
    EXPECT_EQ(rec.stops, 0);
    pad.release(PAD_UP, 20);
    EXPECT_EQ(rec.stops, 1);
}

TEST_F(VirtualPadTest, ButtonsReportOncePerPress) {
    pad.press(PAD_ATTACK, 1);
    // The same id again without a release is not a new press, so the list has one attack, not two.
    pad.press(PAD_ATTACK, 1);  // still held
    pad.release(PAD_ATTACK, 1);
    pad.press(PAD_SKILL3, 2);
    EXPECT_EQ(rec.buttons, (std::vector<PadAction>{PAD_ATTACK, PAD_SKILL3}));
    EXPECT_TRUE(rec.directions.empty());
}

TEST_F(VirtualPadTest, StickBeyondTheDeadZoneOverridesKeys) {
    pad.press(PAD_UP, 1);
    // The length is about 0.14, too small to take over from the held key.
    pad.setStick(Vec2(0.1f, 0.1f));  // inside the dead zone: keys rule
    EXPECT_EQ(rec.directions.size(), 1u);
    pad.setStick(Vec2(0.6f, -0.8f));
    ASSERT_EQ(rec.directions.size(), 2u);
    EXPECT_NEAR(rec.directions.back().x, 0.6f, 1e-5f);
    EXPECT_NEAR(rec.directions.back().y, -0.8f, 1e-5f);
    // Each component differs by only 0.001 from the last reported direction.
    pad.setStick(Vec2(0.601f, -0.799f));  // jitter is not reported
    EXPECT_EQ(rec.directions.size(), 2u);
    // The held key takes over at once, without being pressed again, and no stop is reported in
    // between.
    pad.setStick(Vec2());
    EXPECT_EQ(rec.directions.back(), Vec2(0, 1));  // back to the held key
    pad.release(PAD_UP, 1);
    EXPECT_EQ(rec.stops, 1);
}

TEST_F(VirtualPadTest, ReleasingOneDeviceKeepsTheOthersInput) {
    pad.press(PAD_RIGHT, 5);  // keyboard
    pad.press(PAD_UP, 1000);  // controller block 1000..1063
    // Only the controller's id 1000 lies in the range. The keyboard's id 5 stays held, so the
    // direction goes from up-right back to right instead of stopping.
    pad.releaseRange(1000, 1063);
    EXPECT_EQ(rec.directions.back(), Vec2(1, 0));
    EXPECT_EQ(rec.stops, 0);
}

}  // namespace
