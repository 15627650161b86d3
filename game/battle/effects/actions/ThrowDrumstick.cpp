/*
 * Answers each use with 1 and leaves the owner untouched.
 */
#include "game/battle/effects/actions/ThrowDrumstick.h"

ThrowDrumstick::ThrowDrumstick(PlayerBase* owner) : UseBase(USE_THROW_DRUMSTICK, owner) {}

int ThrowDrumstick::use() {
    return 1;
}
