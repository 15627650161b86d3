#pragma once

#include "engine/input/VirtualPad.h"

// Connects the desktop's keyboard / gamepad pad to the battle: directions
// become EVT_MOVE_DIR with the same rounded unit vector a touch pad drag would
// post, the end of a move becomes one EVT_MOVE_STOP, and the four buttons post
// EVT_ATTACK and EVT_SKILL1..3 as the on-screen buttons do. Posts with no
// listener (outside a battle) do nothing.
class KeyboardPadAdapter {
public:
    explicit KeyboardPadAdapter(engine::VirtualPad& pad);
    ~KeyboardPadAdapter();
    KeyboardPadAdapter(const KeyboardPadAdapter&) = delete;
    KeyboardPadAdapter& operator=(const KeyboardPadAdapter&) = delete;

    static void postDirection(engine::Vec2 direction);
    static void postStop();
    static void postButton(engine::PadAction action);

private:
    engine::VirtualPad& pad_;
};
