/*
 * An action that refuses each use by returning 0.
 */
#include "game/battle/effects/actions/FlyJump.h"

FlyJump::FlyJump(PlayerBase* owner) : UseBase(USE_FLY_JUMP, owner) {}

int FlyJump::use() {
    return 0;
}
