#pragma once

#include <array>
#include <functional>
#include <set>

#include "engine/base/Geometry.h"

namespace engine {

// What a key or gamepad button means to the game.
enum PadAction {
    PAD_UP,
    PAD_DOWN,
    PAD_LEFT,
    PAD_RIGHT,
    PAD_ATTACK,
    PAD_SKILL1,
    PAD_SKILL2,
    PAD_SKILL3,
    PAD_ACTION_COUNT
};

// A stand-in for the on-screen touch pad and buttons, fed by keys and
// gamepads. It reports a direction only when it changes: held direction keys
// combine into one of eight unit vectors (opposite keys cancel), an analogue
// stick beyond its dead zone overrides the keys with its own direction, and
// when nothing is held any more `onStop` runs once. Button actions report on
// press. Each physical input has its own id, so two keys bound to one action
// (W and Up) keep it held until both are released.
class VirtualPad {
public:
    using DirectionCallback = std::function<void(Vec2 unit)>;
    using StopCallback = std::function<void()>;
    using ButtonCallback = std::function<void(PadAction action)>;

    static constexpr float STICK_DEAD_ZONE = 0.3f;
    // A stick direction change smaller than this (per component) is not reported.
    static constexpr float STICK_RESOLUTION = 0.02f;

    void setOnDirection(DirectionCallback cb) { onDirection_ = std::move(cb); }
    void setOnStop(StopCallback cb) { onStop_ = std::move(cb); }
    void setOnButton(ButtonCallback cb) { onButton_ = std::move(cb); }

    void press(PadAction action, int inputId);
    void release(PadAction action, int inputId);
    // Stick position, each axis -1..1, y up.
    void setStick(Vec2 axis);
    // Forgets everything held (focus lost, device removed): stops if moving.
    void releaseAll();
    // Releases what one device held (inputs with ids in [firstId, lastId]).
    void releaseRange(int firstId, int lastId);

    bool isMoving() const { return moving_; }
    Vec2 currentDirection() const { return direction_; }

    // The digital direction of held up/down/left/right: a unit vector, or (0, 0).
    static Vec2 combine(bool up, bool down, bool left, bool right);

private:
    bool held(PadAction action) const { return !held_[action].empty(); }
    void refresh();

    std::array<std::set<int>, PAD_ACTION_COUNT> held_;
    Vec2 stick_;
    Vec2 direction_;
    bool moving_ = false;
    DirectionCallback onDirection_;
    StopCallback onStop_;
    ButtonCallback onButton_;
};

}  // namespace engine
