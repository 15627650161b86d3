#pragma once

#include "engine/base/Geometry.h"

namespace engine {
class ArmatureNode;
class Node;
}  // namespace engine

class PlayerBase;

// The pieces the three moving weapons share: arena clamping, drawing depth,
// parry deflection, the hit command and their effect armature.
class WeaponFlight {
public:
    // Held inside [0, 3839] x [0, 2879].
    static engine::Vec2 clampToArena(engine::Vec2 p);
    // z-order of a weapon at height y whose row is read at y + 30 + offset;
    // rows past the top edge count as the top row, so the weapon is never
    // drawn beneath the ground.
    static int depthFor(float y, float offset);
    // One random bit picks the component to negate: even x, odd y. A zero
    // component is never picked: the other one is negated instead, so a
    // weapon on a straight flight is turned back rather than passing through.
    static engine::Vec2 deflect(engine::Vec2 dir);
    // Sends `command` with "att" = damage; true when the fighter accepted.
    // An accepted hit is credited to the attacker for assists.
    static bool sendHit(PlayerBase* target, int command, double damage, PlayerBase* attacker);
    // The "effect_out" armature playing `animation`, added to `parent`.
    static engine::ArmatureNode* addEffect(engine::Node* parent, const char* animation,
                                           engine::Vec2 anchor, float scale);
};
