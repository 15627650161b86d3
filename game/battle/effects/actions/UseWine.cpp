/*
 * Answers each use with 1 and leaves the owner untouched.
 */
#include "game/battle/effects/actions/UseWine.h"

UseWine::UseWine(PlayerBase* owner) : UseBase(USE_WINE, owner) {}

int UseWine::use() {
    return 1;
}
