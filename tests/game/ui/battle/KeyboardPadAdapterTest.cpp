/*
 * Tests the adapter that turns key presses on a VirtualPad into the battle's move, attack and
 * skill events. Each test presses or releases actions on the pad, and an EventRecorder keeps what
 * the adapter posts, in order and with its payload.
 */
#include "game/ui/battle/KeyboardPadAdapter.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/input/VirtualPad.h"
#include "tests/game/support/EventRecorder.h"

using engine::PadAction;
using engine::VirtualPad;

namespace {

class KeyboardPadAdapterTest : public ::testing::Test {
protected:
    // The order matters: the adapter holds on to the pad, so the pad is built first and destroyed
    // last.
    VirtualPad pad;
    KeyboardPadAdapter adapter{pad};
    EventRecorder events{EVT_MOVE_DIR, EVT_MOVE_STOP, EVT_ATTACK,
                         EVT_SKILL1,   EVT_SKILL2,    EVT_SKILL3};
};

// The payload as a drag writes it: "%f" text of a unit vector.
void expectDirection(const EventArgs& args, float x, float y) {
    for (const char* key : {"x", "y"}) {
        std::string text = args.getString(key);
        ASSERT_NE(text.find('.'), std::string::npos) << text;
        // The point and six digits make 7 characters: "0.707107" has 8, with the point at position
        // 1.
        EXPECT_EQ(text.size() - text.find('.'), 7u) << text;  // six decimals
    }
    EXPECT_NEAR(args.getFloat("x"), x, 1e-4f);
    EXPECT_NEAR(args.getFloat("y"), y, 1e-4f);
}

TEST_F(KeyboardPadAdapterTest, KeyCombinationsPostTheEightDirections) {
    // One divided by the square root of two, so that a diagonal has length 1 like the straight
    // directions.
    constexpr float D = 0.7071068f;
    struct Case {
        std::initializer_list<PadAction> keys;
        float x, y;
    };
    const Case cases[] = {
        {{engine::PAD_UP}, 0, 1},    {{engine::PAD_UP, engine::PAD_RIGHT}, D, D},
        {{engine::PAD_RIGHT}, 1, 0}, {{engine::PAD_DOWN, engine::PAD_RIGHT}, D, -D},
        {{engine::PAD_DOWN}, 0, -1}, {{engine::PAD_DOWN, engine::PAD_LEFT}, -D, -D},
        {{engine::PAD_LEFT}, -1, 0}, {{engine::PAD_UP, engine::PAD_LEFT}, -D, D},
    };
    for (const Case& c : cases) {
        int id = 0;
        for (PadAction k : c.keys) pad.press(k, ++id);
        // With two keys the first press already posts its own direction, so only the last post
        // holds the diagonal.
        const EventRecorder::Post* post = events.last(EVT_MOVE_DIR);
        ASSERT_NE(post, nullptr);
        expectDirection(post->args, c.x, c.y);
        // Keys still held would mix into the next case's direction.
        pad.releaseAll();
    }
}

TEST_F(KeyboardPadAdapterTest, ReleasingAllKeysPostsOneMoveStop) {
    pad.press(engine::PAD_UP, 1);
    pad.press(engine::PAD_LEFT, 2);
    pad.release(engine::PAD_LEFT, 2);
    EXPECT_EQ(events.count(EVT_MOVE_STOP), 0u);
    pad.release(engine::PAD_UP, 1);
    // The stop event comes with a payload object that has no values in it.
    ASSERT_EQ(events.count(EVT_MOVE_STOP), 1u);
    EXPECT_TRUE(events.last(EVT_MOVE_STOP)->hadPayload);
    EXPECT_TRUE(events.last(EVT_MOVE_STOP)->args.empty());
    // The three directions are up, up-left, and up again once left is released.
    EXPECT_EQ(events.ids(),
              (std::vector<int>{EVT_MOVE_DIR, EVT_MOVE_DIR, EVT_MOVE_DIR, EVT_MOVE_STOP}));
}

TEST_F(KeyboardPadAdapterTest, ButtonsPostTheButtonEvents) {
    for (PadAction a :
         {engine::PAD_ATTACK, engine::PAD_SKILL1, engine::PAD_SKILL2, engine::PAD_SKILL3}) {
        pad.press(a, 100 + a);
    }
    EXPECT_EQ(events.ids(), (std::vector<int>{EVT_ATTACK, EVT_SKILL1, EVT_SKILL2, EVT_SKILL3}));
}

TEST(KeyboardPadAdapterLifetime, DetachesFromThePadWhenDestroyed) {
    VirtualPad pad;
    EventRecorder events{EVT_ATTACK};
    { KeyboardPadAdapter adapter(pad); }
    pad.press(engine::PAD_ATTACK, 1);
    EXPECT_EQ(events.count(EVT_ATTACK), 0u);
}

}  // namespace
