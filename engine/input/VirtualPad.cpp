/*
 * Keeps a set of input ids per action plus one stick position, and derives a single movement
 * direction from them. Direction presses, releases and stick changes all end in refresh(), which
 * compares the wanted direction with the last reported one and calls back only on a difference.
 * Buttons bypass that and report straight from press().
 */
#include "engine/input/VirtualPad.h"

#include <cmath>

namespace engine {

namespace {
// Relies on the four directions coming first in PadAction.
bool isDirection(PadAction a) {
    return a <= PAD_RIGHT;
}

Vec2 unit(Vec2 v) {
    float len = v.length();
    return len > 0 ? Vec2(v.x / len, v.y / len) : Vec2();
}
}  // namespace

Vec2 VirtualPad::combine(bool up, bool down, bool left, bool right) {
    // Up and right give (1, 1), which unit() scales to about (0.71, 0.71), so diagonals are no
    // faster.
    Vec2 v(float(int(right) - int(left)), float(int(up) - int(down)));
    return unit(v);
}

void VirtualPad::press(PadAction action, int inputId) {
    if (action < 0 || action >= PAD_ACTION_COUNT) return;
    // False when this id already holds the action, so a repeated press does not fire the button
    // again.
    bool fresh = held_[action].insert(inputId).second;
    if (isDirection(action)) {
        refresh();
    } else if (fresh && onButton_) {
        onButton_(action);
    }
}

void VirtualPad::release(PadAction action, int inputId) {
    if (action < 0 || action >= PAD_ACTION_COUNT) return;
    held_[action].erase(inputId);
    if (isDirection(action)) refresh();
}

void VirtualPad::setStick(Vec2 axis) {
    stick_ = axis;
    refresh();
}

void VirtualPad::releaseAll() {
    for (auto& set : held_) set.clear();
    stick_ = Vec2();
    refresh();
}

void VirtualPad::releaseRange(int firstId, int lastId) {
    for (auto& set : held_) {
        for (auto it = set.lower_bound(firstId); it != set.end() && *it <= lastId;)
            it = set.erase(it);
    }
    refresh();
}

void VirtualPad::refresh() {
    Vec2 wanted = stick_.length() > STICK_DEAD_ZONE
                      ? unit(stick_)
                      : combine(held(PAD_UP), held(PAD_DOWN), held(PAD_LEFT), held(PAD_RIGHT));
    bool nowMoving = wanted.x != 0 || wanted.y != 0;
    if (!nowMoving) {
        if (moving_) {
            moving_ = false;
            direction_ = Vec2();
            if (onStop_) onStop_();
        }
        return;
    }
    // Compared with the last reported direction, not the last stick position, so a slow drift adds
    // up until it is reported.
    bool changed = !moving_ || std::fabs(wanted.x - direction_.x) > STICK_RESOLUTION ||
                   std::fabs(wanted.y - direction_.y) > STICK_RESOLUTION;
    if (!changed) return;
    moving_ = true;
    direction_ = wanted;
    if (onDirection_) onDirection_(wanted);
}

}  // namespace engine
