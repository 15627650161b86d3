/*
 * Answers each use with 1 and leaves the owner untouched.
 */
#include "game/battle/effects/actions/ThrowWine.h"

ThrowWine::ThrowWine(PlayerBase* owner) : UseBase(USE_THROW_WINE, owner) {}

int ThrowWine::use() {
    return 1;
}
