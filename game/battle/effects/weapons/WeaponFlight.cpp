/*
 * Stateless helpers that keep a weapon in the arena, pick its drawing depth, bounce it and deliver
 * its damage. Callers hold the position, direction and target and pass them in.
 */
#include "game/battle/effects/weapons/WeaponFlight.h"

#include <algorithm>
#include <cstdlib>

#include "engine/armature/ArmatureNode.h"
#include "game/app/EventArgs.h"
#include "game/battle/arena/GameLayer.h"
#include "game/battle/fighters/PlayerBase.h"

namespace {
constexpr float MAX_X = ARENA_WIDTH - 1;   // 3839
constexpr float MAX_Y = ARENA_HEIGHT - 1;  // 2879
}  // namespace

engine::Vec2 WeaponFlight::clampToArena(engine::Vec2 p) {
    return {std::clamp(p.x, 0.0f, MAX_X), std::clamp(p.y, 0.0f, MAX_Y)};
}

int WeaponFlight::depthFor(float y, float offset) {
    // The row is only capped from above, so the index handed to depthOfRow() never exceeds
    // ARENA_ROWS - 1.
    int row = static_cast<int>((y + 30 + offset) / CELL_SIZE);
    return GameLayer::depthOfRow(std::min(row, ARENA_ROWS - 1));
}

engine::Vec2 WeaponFlight::deflect(engine::Vec2 dir) {
    bool negateX = lrand48() % 2 == 0;
    // For dir (0, 1) an even draw would negate the zero x and change nothing, so y is negated
    // instead, giving (0, -1).
    if (negateX && dir.x == 0)
        negateX = false;
    else if (!negateX && dir.y == 0)
        negateX = true;
    if (negateX)
        dir.x = -dir.x;
    else
        dir.y = -dir.y;
    return dir;
}

bool WeaponFlight::sendHit(PlayerBase* target, int command, double damage, PlayerBase* attacker) {
    EventArgs args;
    args.setFloat("att", static_cast<float>(damage));
    // A refused command returns before assistCount(), so it earns no assist.
    if (!target->control(command, &args)) return false;
    target->assistCount(attacker->getId());
    return true;
}

engine::ArmatureNode* WeaponFlight::addEffect(engine::Node* parent, const char* animation,
                                              engine::Vec2 anchor, float scale) {
    engine::ArmatureNode* armature = engine::ArmatureNode::create("effect_out");
    armature->player().play(animation);
    armature->setAnchorPoint(anchor);
    armature->setScale(scale);
    parent->addChild(armature);
    return armature;
}
