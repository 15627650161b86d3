/*
 * Answers each use with 1 and leaves the owner untouched.
 */
#include "game/battle/effects/actions/UseNoMatch.h"

UseNoMatch::UseNoMatch(PlayerBase* owner) : UseBase(USE_NO_MATCH, owner) {}

int UseNoMatch::use() {
    return 1;
}
