/*
 * Answers each use with 1 and leaves the owner untouched.
 */
#include "game/battle/effects/actions/ThrowNoMatch.h"

ThrowNoMatch::ThrowNoMatch(PlayerBase* owner) : UseBase(USE_THROW_NO_MATCH, owner) {}

int ThrowNoMatch::use() {
    return 1;
}
